// Any bytes, as a data file's: shown in a code view that is on screen, then
// asked for its first line as the explanation dialog asks. A crash, a sanitizer report, an exception or a hang is a finding.
#include "FuzzApplication.h"
#include "codeview/CodeView.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    startFuzzApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{

    // A view of its own for each input, so that a finding replays alone;
    // the size is that of the main window's views.
    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.show();
    view.showSnippet(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)view.firstLine();
    // What the user sees: the view painted, laying out what it shows.
    (void)view.viewport()->grab();
    return 0;
}
