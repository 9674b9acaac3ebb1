#pragma once

#include "document/ParagraphBudget.h"

#include <QString>

class QTextDocument;

// Lines share paragraphs, so that a file of many short lines costs a
// document few blocks, without changing the text that a copy gives.
namespace LineGrouping {

// Lines share paragraphs as `budget` has it, parted by line separators:
// each paragraph end (ParagraphEnds) of `text` becomes '\n' or U+2028. It
// may be a piece of a text, cut where no CR LF is parted, the pieces coming
// in order with the same budget. Gives whether the text held line
// separators of its own.
bool groupLines(QString &text, ParagraphBudget &budget);

// At the text's end, the line separators that `budget` put among its last
// lines become paragraph ends: in `held`, the text's part from `heldAt` on,
// not in the document yet, and before it in `document`, where the text
// starts at `start`. Gives where they are in the text, in order.
QVarLengthArray<qsizetype, ParagraphBudget::OwnLastParagraphs>
endLastLines(QString &held, qsizetype heldAt, QTextDocument &document, int start, const ParagraphBudget &budget);

} // namespace LineGrouping
