#include "app/FormLook.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace {
// Compiled in: read as files, any image would first load every image-format
// plugin to ask whether it would rather read it, which delays the window.
#include "resources/application-icon.xpm"
#include "resources/window-icon.xpm"
} // namespace

void FormLook::apply(QWidget *form)
{
    static const QIcon windowIcon{QPixmap(window_icon)};
    form->setWindowIcon(windowIcon);
    // The forms were drawn with this face at 11 pixels, and their layout
    // keeps its sizes; elsewhere fontconfig stands in for it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // Crisp like the bitmap font the forms were drawn with. The light
    // default would also run the auto-hinter, which first walks every
    // character of the Chinese fallback font.
    font.setHintingPreference(QFont::PreferFullHinting);
    form->setFont(font);
}

QIcon FormLook::applicationIcon()
{
    return QIcon(QPixmap(application_icon));
}
