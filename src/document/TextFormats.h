#pragma once

#include <QList>
#include <QTextCharFormat>
#include <qnamespace.h>
#include <deque>
#include <vector>

class QTextDocument;

// The character formats and paragraph alignments of a document's text,
// held apart from the document, so that a view may show the formats
// without the document splitting its text at every change of format.
struct TextFormats
{
    // Runs of text in one format, in order and touching: each says where
    // it starts and its index in `formats`, or -1 for plain text, and goes
    // on to the start of the next, the last one to end(). Text outside them
    // is plain. Positions count from the start of the text and are ints, as
    // a document's are. A hostile file may bring a run per character, so a
    // run takes four bytes, kept as its distance from the start of a group
    // of runs, and the list grows a chunk at a time, never copied whole.
    class Runs
    {
    public:
        class Iterator
        {
        public:
            int start() const { return m_runs->startOf(m_index, m_group); }
            int format() const { return int(m_runs->m_runs[m_index] & FormatMask) - 1; }
            // Where the next run starts, or the end of the last.
            int end() const;
            Iterator &operator++();
            bool operator==(const Iterator &other) const { return m_index == other.m_index; }

        private:
            friend class Runs;
            Iterator(const Runs *runs, size_t index, size_t group);
            const Runs *m_runs;
            size_t m_index;
            size_t m_group;
        };

        static constexpr int MaxFormat = 8190;

        // Text from `start` on for `length` characters, after all so far;
        // `format` at most MaxFormat.
        void add(int start, int length, int format);

        bool empty() const { return m_runs.empty(); }
        int end() const { return m_end; }
        Iterator begin() const { return Iterator(this, 0, 0); }
        Iterator finish() const { return Iterator(this, m_runs.size(), m_groups.size()); }
        // The run that holds `position`, or the first one after it.
        Iterator find(int position) const;

    private:
        static constexpr int FormatBits = 13;
        static constexpr quint32 FormatMask = (quint32(1) << FormatBits) - 1;
        static constexpr quint32 MaxOffset = (quint32(1) << (32 - FormatBits)) - 1;
        static constexpr size_t GroupRuns = 4096;

        struct Group
        {
            size_t first; // index of its first run
            int start;
        };

        int startOf(size_t index, size_t group) const
        {
            return m_groups[group].start + int(m_runs[index] >> FormatBits);
        }
        size_t groupEnd(size_t group) const;
        void push(int start, int format);

        std::deque<quint32> m_runs;
        std::vector<Group> m_groups;
        int m_end = 0;
    };

    struct Alignment
    {
        int paragraph;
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
    Runs runs;
    // Only those paragraphs whose alignment is not the default; the one
    // the text starts in is 0. A paragraph that holds lines of several
    // takes its first one's.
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
