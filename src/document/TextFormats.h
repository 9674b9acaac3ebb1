#pragma once

#include <QList>
#include <QTextCharFormat>
#include <qnamespace.h>
#include <vector>

class QTextDocument;

// The character formats and paragraph alignments of a document's text,
// held apart from the document, so that a view may show the formats
// without the document splitting its text at every change of format.
struct TextFormats
{
    // A stretch of the text in `formats[format]`. Positions count from the
    // start of the text and are ints, as a document's are: a hostile file
    // may bring a run per character.
    struct Run
    {
        int start;
        int length;
        int format;
    };

    struct Alignment
    {
        int paragraph;
        Qt::Alignment alignment;
    };

    enum Placement { WithCharacterFormats, WithoutCharacterFormats };

    QList<QTextCharFormat> formats;
    // In order and apart; text outside every run is plain.
    std::vector<Run> runs;
    // Only those paragraphs whose alignment is not the default; the one
    // the text starts in is 0.
    std::vector<Alignment> alignments;

    // Gives the document that holds the text from `start` on the paragraph
    // alignments, and the character formats unless the caller shows them
    // another way.
    void applyTo(QTextDocument &document, int start, Placement placement) const;
};
