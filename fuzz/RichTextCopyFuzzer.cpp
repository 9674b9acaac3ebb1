// Rich text, as a data file's: what a read-only view copies after loading it
// must be the text the reader gives, character for character, as a user
// who copies the code expects; and where the reference reading covers the
// input, both must be its text. A difference is a finding, as a crash is.
// The tokenizer's fast path must also agree with its plain twin on every
// input, from several offsets, and the reader's scan with its own path, run
// for run. Input that is no rich text is left out of the corpus.
#include "FuzzApplication.h"
#include "RecordingSink.h"
#include "ReferenceReader.h"
#include "codeview/CodeView.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfSink.h"
#include "rtf/RtfTokenizer.h"

#include <QApplication>
#include <QClipboard>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The text as the view copies it: paragraphs and lines end in '\n', and a
// no-break space is a space.
class CopiedText final : public RtfSink
{
public:
    QString text;

    void addText(QStringView piece, const RtfCharacterFormat &, bool) override
    {
        for (const QChar c : piece)
            text += c == QChar::LineSeparator ? QChar(u'\n') : c == QChar::Nbsp ? QChar(u' ') : c;
    }
    void endParagraph(Qt::Alignment) override { text += u'\n'; }
    void finish(Qt::Alignment) override {}
};

// Runs of one look and paragraph ends, however each path cuts the text.
bool pathsAgree(QByteArrayView bytes)
{
    const QStringList scanned = recorded(bytes, RtfReader::Path::Scan);
    const QStringList own = recorded(bytes, RtfReader::Path::Own);
    if (scanned == own && !own.contains(RecordingSink::UntoldSeparators))
        return true;
    std::fprintf(stderr, "scan: %s\nown:  %s\n", qPrintable(scanned.join(u'|')), qPrintable(own.join(u'|')));
    return false;
}

// Offsets up to what the widest scan takes at once, and past it.
constexpr qsizetype TwinOffsets = 33;

bool widenedAsciiAgrees(QByteArrayView bytes)
{
    const char *const end = bytes.data() + bytes.size();
    std::u16string wide(size_t(bytes.size()) + 16, u'\0');
    std::u16string plain(size_t(bytes.size()) + 16, u'\0');
    for (qsizetype offset = 0; offset < std::min(TwinOffsets, bytes.size()); ++offset) {
        const char *const p = bytes.data() + offset;
        for (const qsizetype room : {qsizetype(1), qsizetype(15), qsizetype(16), qsizetype(17), bytes.size()}) {
            const qsizetype wideCount = RtfLexis::vectorWidenAscii(p, end, wide.data(), room);
            const qsizetype plainCount = RtfLexis::plainWidenAscii(p, end, plain.data(), room);
            if (wideCount != plainCount || wide.compare(0, size_t(wideCount), plain, 0, size_t(plainCount)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    startFuzzApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    if (!widenedAsciiAgrees(bytes)) {
        std::fprintf(stderr, "a fast path and its plain twin differ\n");
        std::abort();
    }
    if (!bytes.startsWith("{\\rtf"))
        return -1;
    if (!pathsAgree(bytes)) {
        std::fprintf(stderr, "the reader's scan and its own path differ\n");
        std::abort();
    }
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
