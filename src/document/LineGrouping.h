#pragma once

#include <QString>

class ParagraphBudget;

// Lines share paragraphs, so that a file of many short lines costs a
// document few blocks, without changing the text that a copy gives.
namespace LineGrouping {

// Lines share paragraphs as `budget` has it, parted by line separators:
// each paragraph end (ParagraphEnds) of `text` becomes '\n' or U+2028. It
// may be a piece of a text, cut where no CR LF is parted, the pieces coming
// in order with the same budget. Gives whether the text held line
// separators of its own.
bool groupLines(QString &text, ParagraphBudget &budget);

} // namespace LineGrouping
