#pragma once

struct FormattedText;
class QTextDocument;

// Character formats held by the paragraphs' layouts rather than by the
// document, as a syntax highlighter holds its colours. The document then
// keeps each paragraph's text in one piece, which a format change every
// few words would otherwise split; but an edit would not move them along.
class LayoutFormats
{
public:
    // Gives each paragraph of the document, which holds `text` split by
    // ParagraphLimits, the formats of its part of `text`.
    static void apply(QTextDocument &document, const FormattedText &text);
};
