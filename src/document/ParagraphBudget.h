#pragma once

#include <QtGlobal>

// Each paragraph costs a document about a hundred bytes for good. Past
// OwnParagraphs line ends, only every SharedBy-th one starts a paragraph;
// the others become line separators, which show and copy the same. Rich and
// plain text keep to the same budget, counted as their lines come.
class ParagraphBudget
{
public:
    static constexpr qsizetype OwnParagraphs = qsizetype(1) << 16;
    static constexpr qsizetype SharedBy = 64;

    // The most paragraphs a text of `lineEnds` line ends gets.
    static constexpr qsizetype maxParagraphs(qsizetype lineEnds)
    {
        return lineEnds <= OwnParagraphs ? lineEnds + 1 : OwnParagraphs + (lineEnds - OwnParagraphs) / SharedBy + 1;
    }

    // Whether the next line end starts a paragraph.
    bool startsParagraph() { return ++m_lineEnds <= OwnParagraphs || m_lineEnds % SharedBy == 0; }

private:
    qsizetype m_lineEnds = 0;
};
