#pragma once

#include <QList>
#include <QTextCharFormat>
#include <deque>
#include <qnamespace.h>
#include <vector>

class QTextDocument;

// The character formats and paragraph alignments of a document's text,
// held apart from the document, so that a view may show the formats
// without the document splitting its text at every change of format.
struct TextFormats
{
    // Where the text in `formats[format]` starts, or with format -1 plain
    // text; it goes on to the start of the next run, the last one to end().
    // Positions count from the start of the text and are ints, as a
    // document's are.
    struct Run
    {
        int start;
        int format;
    };

    // In order and touching; text outside them is plain. A hostile file
    // may bring a run per character, so they take eight bytes each and grow
    // a chunk at a time, never copied whole.
    class Runs
    {
    public:
        using List = std::deque<Run>;

        // Text from `start` on for `length` characters, after all so far.
        void add(int start, int length, int format);

        bool empty() const { return m_runs.empty(); }
        size_t size() const { return m_runs.size(); }
        int end() const { return m_end; }
        int endOf(List::const_iterator run) const;
        List::const_iterator begin() const { return m_runs.begin(); }
        List::const_iterator finish() const { return m_runs.end(); }
        // The run that holds `position`, or finish().
        List::const_iterator find(int position) const;

    private:
        List m_runs;
        int m_end = 0;
    };

    struct Alignment
    {
        int paragraph;
        Qt::Alignment alignment;
    };

    enum Placement { WithCharacterFormats, WithoutCharacterFormats };

    QList<QTextCharFormat> formats;
    Runs runs;
    // Only those paragraphs whose alignment is not the default; the one
    // the text starts in is 0.
    std::vector<Alignment> alignments;

    // A document splits its text at every change of format, each piece
    // costing it for good: the runs past this many are shown plain.
    static constexpr size_t MaxAppliedRuns = size_t(1) << 16;

    // Gives the document that holds the text from `start` on the paragraph
    // alignments, and the character formats of the first MaxAppliedRuns
    // runs unless the caller shows them another way.
    void applyTo(QTextDocument &document, int start, Placement placement) const;
};
