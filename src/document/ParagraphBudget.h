#pragma once

#include <QVarLengthArray>
#include <QtGlobal>
#include <algorithm>
#include <array>

// Each paragraph costs a document a block for good, and a layout of about
// 300 bytes once shown, so lines share paragraphs by size: past the first
// OwnParagraphs line ends, which keep a paragraph each so that the first
// screen shows as quickly as ever, a line end starts a paragraph only once
// the one it ends holds GroupLength characters or GroupLines lines. The
// others become line separators, which show and copy the same. The last
// OwnLastParagraphs line ends keep a paragraph each too, so that the last
// screen, which a view lays out to size its scroll bar and a reader jumps
// to, shows as quickly: the budget cannot know them as they come, so at
// the text's end it tells which separators were among them. Rich and
// plain text keep to the same budget, counted as their lines come: every
// paragraph end of either (ParagraphEnds, a rich text's paragraphs and
// table rows) asks it.
class ParagraphBudget
{
public:
    static constexpr qsizetype OwnParagraphs = 1024;
    static constexpr qsizetype GroupLength = 2048;
    static constexpr qsizetype GroupLines = 1024;
    // About the lines a window takes on a screen 1,080 pixels high, at 15
    // pixels a line.
    static constexpr qsizetype OwnLastParagraphs = 64;

    // The most blocks a file of `bytes` bytes gives a document, whatever
    // its shape: 1,089 + bytes / 256 (20 MB: 83,009). Past the first
    // paragraphs of their own, each paragraph the budget starts holds 1,024
    // characters or more, and so does each part that LongParagraphs splits
    // a long one into, the only blocks that ask no budget; a byte gives at
    // most two characters (a symbol font's). The last line ends part at
    // most OwnLastParagraphs of those again. Nothing else starts a block:
    // a change of alignment keeps to the paragraph it falls in, a table's
    // cells part with tabs and its rows end paragraphs as any line end does.
    static constexpr qsizetype maxBlocks(qsizetype bytes)
    {
        return OwnParagraphs + OwnLastParagraphs + 1 + bytes / 256;
    }

    // Text of `characters` characters joins the paragraph.
    void add(qsizetype characters)
    {
        m_characters += characters;
        m_position += characters;
    }

    // Whether the next line end starts a paragraph.
    bool startsParagraph()
    {
        qsizetype &last = m_lastEnds[size_t(m_lineEnds) % OwnLastParagraphs];
        last = m_position++;
        ++m_lineEnds;
        ++m_characters;
        if (m_lineEnds > OwnParagraphs && m_characters < GroupLength && ++m_lines < GroupLines)
            return false;
        last = -1;
        m_characters = 0;
        m_lines = 0;
        return true;
    }

    // Where the line ends among the last OwnLastParagraphs that were told
    // to part lines only are, in order: counted in characters of the text,
    // line ends included.
    QVarLengthArray<qsizetype, OwnLastParagraphs> lastLineSeparators() const
    {
        QVarLengthArray<qsizetype, OwnLastParagraphs> separators;
        for (qsizetype end = std::max(m_lineEnds - OwnLastParagraphs, qsizetype(0)); end < m_lineEnds; ++end) {
            if (const qsizetype at = m_lastEnds[size_t(end) % OwnLastParagraphs]; at >= 0)
                separators.append(at);
        }
        return separators;
    }

private:
    qsizetype m_lineEnds = 0;
    qsizetype m_position = 0; // characters of the text so far
    // Where the last line ends are, by their count, or -1 for those that
    // started a paragraph.
    std::array<qsizetype, OwnLastParagraphs> m_lastEnds{};
    qsizetype m_characters = 0; // in the paragraph so far
    qsizetype m_lines = 0;
};
