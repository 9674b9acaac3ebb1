#pragma once

#include "document/FormatRuns.h"

#include <QList>
#include <QTextCharFormat>
#include <qnamespace.h>
#include <deque>
#include <vector>

class QTextDocument;

// The character formats and paragraph alignments of a document's text,
// held apart from the document, so that a view may show the formats
// without the document splitting its text at every change of format.
struct HeldFormats
{
    struct Alignment
    {
        int paragraphStart;
        Qt::Alignment alignment;
    };

    enum Placement { WithCharacterFormats, WithoutCharacterFormats };

    // Where a paragraph of the text starts, which may share the document's
    // with others, and its alignment, which holds until the next change.
    struct LineAlignment
    {
        int position;
        Qt::Alignment alignment;
    };

    QList<QTextCharFormat> formats;
    FormatRuns runs;
    // Only those paragraphs whose alignment is not the default, by where
    // they start in the text. A paragraph that holds lines of several takes
    // its first one's.
    std::vector<Alignment> alignments;
    // Each change of alignment from line to line, in order, for a layout
    // to align each line of a paragraph as the text has it. Hostile input
    // may change at every line: a chunk at a time, never copied whole.
    std::deque<LineAlignment> lineAlignments;

    // A document splits its text at every change of format, each piece
    // costing it for good: the runs past this many are shown plain.
    static constexpr size_t MaxAppliedRuns = size_t(1) << 16;

    // Gives the document that holds the text from `start` on the paragraph
    // alignments, and the character formats of the first MaxAppliedRuns
    // runs unless the caller shows them another way.
    void applyTo(QTextDocument &document, int start, Placement placement) const;
};
