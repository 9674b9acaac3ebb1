#pragma once

#include "document/HeldFormats.h"

#include <QPlainTextDocumentLayout>
#include <deque>
#include <vector>

// Lays out a read-only document whose character formats it holds apart, as
// a syntax highlighter holds its colours: each paragraph takes its formats
// when it is first laid out. The document then keeps each paragraph's text
// in one piece, which a format change every few words would otherwise
// split, and a load costs nothing for the paragraphs never shown. An edit
// would not move the formats along. Lines show their alignment too, which
// the plain layout leaves out, also where they share a paragraph.
class FormattingLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit FormattingLayout(QTextDocument *document);

    // The formats of the document's text as it was before the paragraph
    // breaks `continuations` were added: the positions of the paragraphs
    // that continue the one before, in order.
    void setFormats(HeldFormats &&formats, std::vector<int> continuations);
    void clearFormats();

    // Gives the paragraph its formats if it has not got them yet.
    void ensureFormats(const QTextBlock &block) const;

    // Qt lays a paragraph out through here, and paints it after.
    QRectF blockBoundingRect(const QTextBlock &block) const override;

private:
    // Where the paragraph's text starts in the text as it was loaded.
    int loadedPosition(const QTextBlock &block) const;
    void alignLines(const QTextBlock &block) const;

    FormatRuns m_runs;
    std::deque<HeldFormats::LineAlignment> m_lineAlignments;
    QList<QTextCharFormat> m_formats;
    std::vector<int> m_continuations;
};
