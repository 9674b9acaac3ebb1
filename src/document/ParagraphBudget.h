#pragma once

#include <QtGlobal>

// Each paragraph costs a document a block for good, and a layout of about
// 300 bytes once shown, so lines share paragraphs by size: past the first
// OwnParagraphs line ends, which keep a paragraph each so that the first
// screen shows as quickly as ever, a line end starts a paragraph only once
// the one it ends holds GroupLength characters or GroupLines lines. The
// others become line separators, which show and copy the same. Rich and
// plain text keep to the same budget, counted as their lines come: every
// paragraph end of either (ParagraphEnds, a rich text's paragraphs and
// table rows) asks it.
class ParagraphBudget
{
public:
    static constexpr qsizetype OwnParagraphs = 1024;
    static constexpr qsizetype GroupLength = 2048;
    static constexpr qsizetype GroupLines = 1024;

    // The most blocks a file of `bytes` bytes gives a document, whatever
    // its shape: 1,025 + bytes / 256 (20 MB: 82,945). Past the paragraphs
    // of their own, each paragraph the budget starts holds 1,024 characters
    // or more, and so does each part that LongParagraphs splits a long one
    // into, the only blocks that ask no budget; a byte gives at most two
    // characters (a symbol font's). Nothing else starts a block: a change
    // of alignment keeps to the paragraph it falls in, a table's cells part
    // with tabs and its rows end paragraphs as any line end does.
    static constexpr qsizetype maxBlocks(qsizetype bytes) { return OwnParagraphs + 1 + bytes / 256; }

    // Text of `characters` characters joins the paragraph.
    void add(qsizetype characters) { m_characters += characters; }

    // Whether the next line end starts a paragraph.
    bool startsParagraph()
    {
        ++m_lineEnds;
        ++m_characters;
        if (m_lineEnds > OwnParagraphs && m_characters < GroupLength && ++m_lines < GroupLines)
            return false;
        m_characters = 0;
        m_lines = 0;
        return true;
    }

private:
    qsizetype m_lineEnds = 0;
    qsizetype m_characters = 0; // in the paragraph so far
    qsizetype m_lines = 0;
};
