#pragma once

#include <vector>

class QTextBlock;
class QTextDocument;

// Qt lays a paragraph out as a whole, in time that grows faster than its
// length: a long paragraph is shown as several, without changing the text
// that a copy gives.
namespace LongParagraphs {

inline constexpr int MaxLength = 16384;
// Each line of a paragraph costs its layout too.
inline constexpr int MaxLines = 1024;

// Shows each paragraph longer than MaxLength or of more than MaxLines lines
// as several: parted at a line separator where it has one, else marked as
// continuing the one before. Gives the positions of the paragraphs so
// marked, in order. Only where the text held line separators of its own
// can a shorter paragraph have too many lines: the budget shares fewer.
std::vector<int> split(QTextDocument &document, bool textLineSeparators);

bool continues(const QTextBlock &block);

} // namespace LongParagraphs
