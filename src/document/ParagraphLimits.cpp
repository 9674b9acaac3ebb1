#include "document/ParagraphLimits.h"

#include "document/ParagraphBudget.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {

constexpr int ContinuesProperty = QTextFormat::UserProperty;

// How far back from the limit a split looks for a blank to part at.
constexpr int BlankReach = 1024;

struct Split
{
    int at;
    bool lineBreak; // the character at `at` is a line separator to replace
};

// Reads only the stretch of the paragraph that each split looks at: a copy
// of the whole paragraph could take a gigabyte.
std::vector<Split> splitsOf(const QTextBlock &block)
{
    std::vector<Split> splits;
    QTextCursor reader(block);
    const int position = block.position();
    const int length = block.length() - 1;
    int start = 0;
    while (length - start > ParagraphLimits::MaxLength) {
        const int limit = start + ParagraphLimits::MaxLength;
        // Only the second half is searched, so that each split costs its own
        // length at most.
        const int half = start + ParagraphLimits::MaxLength / 2;
        reader.setPosition(position + half);
        reader.setPosition(position + limit, QTextCursor::KeepAnchor);
        const QString window = reader.selectedText();
        const qsizetype separator = window.lastIndexOf(QChar::LineSeparator);
        if (separator >= 0) {
            splits.push_back({half + int(separator), true});
            start = half + int(separator) + 1;
            continue;
        }
        int at = limit;
        for (int i = int(window.size()) - 1; i > int(window.size()) - BlankReach; --i) {
            if (window.at(i) == u' ' || window.at(i) == u'\t') {
                at = half + i + 1;
                break;
            }
        }
        if (at == limit && window.back().isHighSurrogate())
            --at;
        splits.push_back({at, false});
        start = at;
    }
    return splits;
}

} // namespace

void ParagraphLimits::groupLines(QString &text)
{
    // Most files stay within the budget; they are left as they are.
    const qsizetype lineEnds = text.count(u'\n');
    if (lineEnds <= ParagraphBudget::OwnParagraphs)
        return;
    ParagraphBudget budget;
    char16_t *const data = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (data[i] == u'\n' && !budget.startsParagraph())
            data[i] = QChar::LineSeparator;
    }
}

std::vector<int> ParagraphLimits::splitLongParagraphs(QTextDocument &document)
{
    std::vector<int> continuations;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() - 1 <= MaxLength)
            continue;
        const std::vector<Split> splits = splitsOf(block);
        const int position = block.position();
        const QTextBlockFormat format = block.blockFormat();
        QTextBlockFormat continuing = format;
        continuing.setProperty(ContinuesProperty, true);
        // From the end, so that the positions before stay valid.
        for (auto split = splits.rbegin(); split != splits.rend(); ++split) {
            cursor.setPosition(position + split->at);
            if (split->lineBreak)
                cursor.deleteChar();
            cursor.insertBlock(split->lineBreak ? format : continuing, cursor.charFormat());
        }
        block = document.findBlock(position);
        for (size_t part = 0; part < splits.size(); ++part) {
            block = block.next();
            if (continues(block))
                continuations.push_back(block.position());
        }
    }
    return continuations;
}

bool ParagraphLimits::continues(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(ContinuesProperty);
}
