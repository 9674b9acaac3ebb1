// Any bytes, as a data file's, loaded into a read-only view; then the
// promises a load makes are checked themselves, whatever the input's shape:
// the document's blocks stay within the bound for the input's size, and
// the copy is the reference reading of the input where one covers it. A
// broken promise is a finding, as a crash is.
#include "FuzzApplication.h"
#include "ReferenceReader.h"
#include "codeview/CodeView.h"
#include "document/ParagraphBudget.h"
#include "document/ParagraphLimits.h"
#include "document/RichText.h"

#include <QApplication>
#include <QClipboard>
#include <cstdio>
#include <cstdlib>

namespace {

// The most blocks a load of `bytes` bytes may make: the paragraph budget's
// bound, with every byte taken for a character and for a line end, and a
// block more for each part a long paragraph is shown in.
qsizetype blockBound(qsizetype bytes)
{
    return ParagraphBudget::maxParagraphs(bytes, bytes) + bytes / ParagraphLimits::MaxLength
        + bytes / ParagraphLimits::MaxLines;
}

[[noreturn]] void broken(const char *promise, const QString &detail)
{
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, qPrintable(detail));
    std::abort();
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
    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.showSnippet(bytes.toByteArray());

    const int blocks = view.document()->blockCount();
    if (blocks > blockBound(bytes.size()))
        broken("blocks within the bound", QStringLiteral("%1 blocks for %2 bytes").arg(blocks).arg(bytes.size()));

    // Here, beside the blocks: the distinct fonts the document asks the
    // layout for (family, size, weight, italic) within their bound.

    // An empty selection copies nothing, leaving what the last input copied.
    QApplication::clipboard()->clear();
    view.selectAll();
    view.copyToClipboard();
    const QString copied = QApplication::clipboard()->text();
    const bool rich = RichText::isRichText(bytes);
    const std::optional<QString> reference =
        rich ? referenceText(bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes) : referencePlainText(bytes);
    if (reference && copied != *reference)
        broken("the copy is the text", QStringLiteral("copied:    %1\nreference: %2").arg(copied, *reference));
    return 0;
}
