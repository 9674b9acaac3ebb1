// Any bytes, as a data file's, loaded into a read-only view; then the
// promises a load makes are checked themselves, whatever the input's shape:
// the document's blocks stay within the bound for the input's size, the
// fonts it asks the layout for within theirs, and the copy is the reference
// reading of the input where one covers it. A broken promise is a finding,
// as a crash is.
#include "FuzzApplication.h"
#include "ReferenceReader.h"
#include "codeview/CodeView.h"
#include "codeview/FormattingLayout.h"
#include "document/FormattedTextSink.h"
#include "document/ParagraphBudget.h"
#include "document/RichText.h"

#include <QApplication>
#include <QClipboard>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdio>
#include <cstdlib>

namespace {

// The fonts the view's layout is asked for, as their formats name them:
// family, size, weight and slant. Text in no format asks for one more, the
// document's own.
int countFonts(QTextDocument &document)
{
    const auto *layout = qobject_cast<const FormattingLayout *>(document.documentLayout());
    QSet<QString> fonts;
    const auto add = [&fonts](const QTextCharFormat &format) {
        fonts.insert(QStringLiteral("%1/%2/%3/%4")
                         .arg(format.fontFamilies().toStringList().join(u','))
                         .arg(format.fontPointSize())
                         .arg(format.fontWeight())
                         .arg(format.fontItalic()));
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (layout)
            layout->ensureFormats(block);
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            add(range.format);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            add(fragment.fragment().charFormat());
    }
    return int(fonts.size());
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
    if (blocks > ParagraphBudget::maxBlocks(bytes.size()))
        broken("blocks within the bound", QStringLiteral("%1 blocks for %2 bytes").arg(blocks).arg(bytes.size()));

    const int fonts = countFonts(*view.document());
    if (fonts > int(FormattedTextSink::MaxFonts) + 1)
        broken("fonts within the bound", QStringLiteral("%1 fonts").arg(fonts));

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
