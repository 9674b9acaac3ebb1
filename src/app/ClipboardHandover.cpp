#include "app/ClipboardHandover.h"

#include "clipboard/KeeperStart.h"
#include "clipboard/X11Selection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ClipboardHandover {

void keepCopiedText()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!x11 || !clipboard->ownsClipboard())
        return;
    const QString text = clipboard->text();
    xcb_connection_t *connection = x11->connection();
    // Where a manager runs, the toolkit hands it the text as the program ends.
    if (text.isEmpty() || X11Selection::clipboardManagerPresent(connection))
        return;
    const xcb_window_t owner = X11Selection::owner(connection, X11Selection::atom(connection, "CLIPBOARD"));
    if (const Failure failure = KeeperStart::start(owner, text.toUtf8()))
        qWarning("The copied text is gone with the program: %s", qPrintable(*failure));
}

} // namespace ClipboardHandover
