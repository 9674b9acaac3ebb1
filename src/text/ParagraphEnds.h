#pragma once

#include <QtGlobal>

// What a document takes for the end of a paragraph as text goes in
// (QTextCursor::insertText): CR, LF, CR LF as one, U+2029 and the two
// marks it keeps for frames, U+FDD0 and U+FDD1. Each starts a block, which
// costs the document for good, so every path that puts text into one
// turns them into the ends its budget allows.
namespace ParagraphEnds {

// Without branches, as it runs for every character.
constexpr bool isParagraphEnd(char16_t c)
{
    return unsigned(c == u'\n') | unsigned(c == u'\r') | unsigned((c & 0xFFFE) == 0xFDD0) | unsigned(c == u'\u2029');
}

// The units of the paragraph end at `units[at]`: 0 where none ends there,
// 2 for CR LF, else 1.
constexpr qsizetype lengthAt(const char16_t *units, qsizetype at, qsizetype size)
{
    if (!isParagraphEnd(units[at]))
        return 0;
    return units[at] == u'\r' && at + 1 < size && units[at + 1] == u'\n' ? 2 : 1;
}

} // namespace ParagraphEnds
