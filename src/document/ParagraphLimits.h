#pragma once

#include <QString>
#include <vector>

class QTextBlock;
class QTextDocument;

// Qt lays a paragraph out as a whole, in time that grows faster than its
// length, and each paragraph costs a document about a hundred bytes. These
// keep the paragraphs of a loaded file short and, with ParagraphBudget, not
// too many, without changing the text that a copy gives.
namespace ParagraphLimits {

inline constexpr int MaxLength = 16384;

// Lines share paragraphs as ParagraphBudget has it, parted by line
// separators. `text` has its lines parted by '\n'.
void groupLines(QString &text);

// Shows each paragraph longer than MaxLength as several: parted at a
// line separator where it has one, else marked as continuing the one
// before. Gives the positions of the paragraphs so marked, in order.
std::vector<int> splitLongParagraphs(QTextDocument &document);

bool continues(const QTextBlock &block);

} // namespace ParagraphLimits
