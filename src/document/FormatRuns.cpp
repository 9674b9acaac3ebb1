#include "document/FormatRuns.h"

#include <algorithm>

void FormatRuns::add(int start, int length, int format)
{
    Q_ASSERT(start >= m_end && format >= -1 && format <= MaxFormat);
    if (length <= 0)
        return;
    const int last = m_runs.empty() ? -1 : int(m_runs.back() & FormatMask) - 1;
    if (format < 0 && last < 0)
        return;
    if (!m_runs.empty() && start == m_end && last == format) {
        m_end += length;
        return;
    }
    if (!m_runs.empty() && start > m_end && last >= 0)
        push(m_end, -1);
    push(start, format);
    m_end = start + length;
}

void FormatRuns::push(int start, int format)
{
    if (m_groups.empty() || m_runs.size() - m_groups.back().first >= GroupRuns
        || quint32(start - m_groups.back().start) > MaxOffset)
        m_groups.push_back({m_runs.size(), start});
    m_runs.push_back(quint32(start - m_groups.back().start) << FormatBits | quint32(format + 1));
}

size_t FormatRuns::groupEnd(size_t group) const
{
    return group + 1 < m_groups.size() ? m_groups[group + 1].first : m_runs.size();
}

FormatRuns::Iterator FormatRuns::find(int position) const
{
    if (position >= m_end)
        return finish();
    auto group = std::upper_bound(m_groups.begin(), m_groups.end(), position,
                                  [](int at, const Group &g) { return at < g.start; });
    if (group == m_groups.begin())
        return begin();
    const size_t g = size_t(group - m_groups.begin()) - 1;
    size_t low = m_groups[g].first;
    size_t high = groupEnd(g);
    // The last run of the group that starts at or before the position.
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        if (startOf(middle, g) <= position)
            low = middle;
        else
            high = middle;
    }
    return Iterator(this, low, g);
}

FormatRuns::Iterator::Iterator(const FormatRuns *runs, size_t index, size_t group)
    : m_runs(runs)
    , m_index(index)
    , m_group(group)
{
}

int FormatRuns::Iterator::end() const
{
    if (m_index + 1 == m_runs->m_runs.size())
        return m_runs->m_end;
    const size_t next = m_index + 1;
    return m_runs->startOf(next, next == m_runs->groupEnd(m_group) ? m_group + 1 : m_group);
}

FormatRuns::Iterator &FormatRuns::Iterator::operator++()
{
    ++m_index;
    if (m_index == m_runs->groupEnd(m_group))
        ++m_group;
    return *this;
}
