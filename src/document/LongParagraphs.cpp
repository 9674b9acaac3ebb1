#include "document/LongParagraphs.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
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
    while (start < length) {
        const int limit = std::min(start + LongParagraphs::MaxLength, length);
        reader.setPosition(position + start);
        reader.setPosition(position + limit, QTextCursor::KeepAnchor);
        const QString window = reader.selectedText();
        // Too many lines: parted after the last one allowed.
        qsizetype separator = -1;
        for (int lines = 0; lines < LongParagraphs::MaxLines; ++lines) {
            separator = window.indexOf(QChar::LineSeparator, separator + 1);
            if (separator < 0)
                break;
        }
        if (separator >= 0) {
            splits.push_back({start + int(separator), true});
            start += int(separator) + 1;
            continue;
        }
        if (limit == length)
            break;
        // Only the second half is searched, so that each split costs its own
        // length at most.
        const qsizetype half = LongParagraphs::MaxLength / 2;
        separator = window.lastIndexOf(QChar::LineSeparator);
        if (separator >= half) {
            splits.push_back({start + int(separator), true});
            start += int(separator) + 1;
            continue;
        }
        int at = limit;
        for (int i = int(window.size()) - 1; i > int(window.size()) - BlankReach; --i) {
            if (window.at(i) == u' ' || window.at(i) == u'\t') {
                at = start + i + 1;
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

std::vector<int> LongParagraphs::split(QTextDocument &document, bool textLineSeparators)
{
    // Reading a paragraph to count its lines costs more than all else here.
    const int fitsBelow = textLineSeparators ? std::min(MaxLength, MaxLines) : MaxLength;
    std::vector<int> continuations;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() - 1 <= fitsBelow)
            continue;
        const std::vector<Split> splits = splitsOf(block);
        if (splits.empty())
            continue;
        const int position = block.position();
        const QTextBlockFormat format = block.blockFormat();
        QTextBlockFormat continuing = format;
        continuing.setProperty(ContinuesProperty, true);
        // From the end, so that the positions before stay valid.
        for (auto split = splits.rbegin(); split != splits.rend(); ++split) {
            // The separator goes as exactly one character: deleting the one
            // after the cursor would lay out the rest of the paragraph each
            // time to find where the character ends.
            cursor.setPosition(position + split->at);
            const QTextCharFormat charFormat = cursor.charFormat();
            if (split->lineBreak)
                cursor.setPosition(position + split->at + 1, QTextCursor::KeepAnchor);
            cursor.insertBlock(split->lineBreak ? format : continuing, charFormat);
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

bool LongParagraphs::continues(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(ContinuesProperty);
}
