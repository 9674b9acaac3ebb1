#pragma once

#include <QtGlobal>
#include <deque>
#include <vector>

// Runs of text in one format, in order and touching: each says where
// it starts and its index in a list of formats, or -1 for plain text, and goes
// on to the start of the next, the last one to end(). Text outside them
// is plain. Positions count from the start of the text and are ints, as
// a document's are. A hostile file may bring a run per character, so a
// run takes four bytes, kept as its distance from the start of a group
// of runs, and the list grows a chunk at a time, never copied whole.
class FormatRuns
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
        friend class FormatRuns;
        Iterator(const FormatRuns *runs, size_t index, size_t group);
        const FormatRuns *m_runs;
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

    int startOf(size_t index, size_t group) const { return m_groups[group].start + int(m_runs[index] >> FormatBits); }
    size_t groupEnd(size_t group) const;
    void push(int start, int format);

    std::deque<quint32> m_runs;
    std::vector<Group> m_groups;
    int m_end = 0;
};
