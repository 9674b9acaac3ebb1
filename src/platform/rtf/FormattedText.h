#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <qnamespace.h>
#include <vector>

class QTextDocument;

// Text with its character formats and paragraph alignments, held apart from
// any document, so that a view may show the formats without the document
// splitting its text at every change of format.
struct FormattedText
{
    // A stretch of `text` in `formats[format]`. Positions are ints, as a
    // document's are: a hostile file may bring a run per character.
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

    // Paragraphs parted by U+2029; it holds no other character that a
    // document takes for a paragraph break.
    QString text;
    QList<QTextCharFormat> formats;
    // In order and apart; text outside every run is plain.
    std::vector<Run> runs;
    // Only those paragraphs whose alignment is not the default.
    std::vector<Alignment> alignments;

    // Fills an empty document, in one edit, with the text and the paragraph
    // alignments, and with the character formats unless the caller shows
    // them another way.
    void insertInto(QTextDocument &document, Placement placement) const;
};
