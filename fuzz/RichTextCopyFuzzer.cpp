// Rich text, as a data file's: what a read-only view copies after loading it
// must be the text the reader gives, character for character, as a user
// who copies the code expects; and where the reference reading covers the
// input, both must be its text. A difference is a finding, as a crash is.
// Input that is no rich text is left out of the corpus.
#include "FuzzApplication.h"
#include "ReferenceReader.h"
#include "codeview/CodeView.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfSink.h"

#include <QApplication>
#include <QClipboard>
#include <cstdio>
#include <cstdlib>

namespace {

// The text as the view copies it: paragraphs and lines end in '\n', and a
// no-break space is a space.
class CopiedText final : public RtfSink
{
public:
    QString text;

    void addText(QStringView piece, const RtfTextFormat &, bool) override
    {
        for (const QChar c : piece)
            text += c == QChar::LineSeparator ? QChar(u'\n') : c == QChar::Nbsp ? QChar(u' ') : c;
    }
    void endParagraph(Qt::Alignment) override { text += u'\n'; }
    void finish(Qt::Alignment) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    startFuzzApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    if (!bytes.startsWith("{\\rtf"))
        return -1;
    CopiedText read;
    RtfReader(read).read(bytes);

    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.showSnippet(bytes.toByteArray());
    // An empty selection copies nothing, leaving what the last input copied.
    QApplication::clipboard()->clear();
    view.selectAll();
    view.copyToClipboard();
    const QString copied = QApplication::clipboard()->text();
    if (copied != read.text) {
        std::fprintf(stderr, "read:   %s\ncopied: %s\n", qPrintable(read.text), qPrintable(copied));
        std::abort();
    }
    const std::optional<QString> reference = referenceText(bytes);
    if (reference && *reference != read.text) {
        std::fprintf(stderr, "read:      %s\nreference: %s\n", qPrintable(read.text), qPrintable(*reference));
        std::abort();
    }
    return 0;
}
