#pragma once

#include <QString>
#include <vector>

class ParagraphBudget;
class QTextBlock;
class QTextDocument;

// Qt lays a paragraph out as a whole, in time that grows faster than its
// length, and each paragraph costs a document about a hundred bytes. These
// keep the paragraphs of a loaded file short and, with ParagraphBudget, not
// too many, without changing the text that a copy gives.
namespace ParagraphLimits {

inline constexpr int MaxLength = 16384;
// Each line of a paragraph costs its layout too.
inline constexpr int MaxLines = 1024;

// Lines share paragraphs as `budget` has it, parted by line separators:
// each paragraph end (ParagraphEnds) of `text` becomes '\n' or U+2028. It
// may be a piece of a text, cut where no CR LF is parted, the pieces coming
// in order with the same budget. Gives whether the text held line
// separators of its own.
bool groupLines(QString &text, ParagraphBudget &budget);

// Shows each paragraph longer than MaxLength or of more than MaxLines lines
// as several: parted at a line separator where it has one, else marked as
// continuing the one before. Gives the positions of the paragraphs so
// marked, in order. Only where the text held line separators of its own
// can a shorter paragraph have too many lines: the budget shares fewer.
std::vector<int> splitLongParagraphs(QTextDocument &document, bool textLineSeparators);

bool continues(const QTextBlock &block);

} // namespace ParagraphLimits
