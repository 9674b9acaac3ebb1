// Any bytes, as a data file: loaded by a click's path into a code view that
// is on screen, then asked for its first line as the explanation dialog
// asks. A crash, a sanitizer report, an exception or a hang is a finding.
#include "FuzzApplication.h"
#include "codeview/CodeView.h"

#include <QApplication>
#include <QFile>
#include <cstdlib>

namespace {

QString snippetPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    snippetPath = startFuzzApplication((*argv)[0], QStringLiteral("snippet.nls"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(snippetPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    // A view of its own for each input, so that a finding replays alone;
    // the size is that of the main window's views.
    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.show();
    // A file that fails to load is a finding only if it crashes.
    (void)view.loadFromFile(snippetPath);
    (void)view.firstLine();
    // What the user sees: the view painted, laying out what it shows.
    (void)view.viewport()->grab();
    return 0;
}
