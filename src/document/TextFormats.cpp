#include "document/TextFormats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <iterator>

void TextFormats::applyTo(QTextDocument &document, int start, Placement placement) const
{
    QTextCursor cursor(&document);
    const int firstParagraph = document.findBlock(start).blockNumber();
    for (const Alignment &paragraph : alignments) {
        QTextBlockFormat format;
        format.setAlignment(paragraph.alignment);
        QTextCursor(document.findBlockByNumber(firstParagraph + paragraph.paragraph)).setBlockFormat(format);
    }
    if (placement == WithoutCharacterFormats)
        return;
    size_t applied = 0;
    for (auto run = runs.begin(); run != runs.finish() && applied < MaxAppliedRuns; ++run) {
        if (run->format < 0)
            continue;
        cursor.setPosition(start + run->start);
        cursor.setPosition(start + runs.endOf(run), QTextCursor::KeepAnchor);
        cursor.setCharFormat(formats.at(run->format));
        ++applied;
    }
}

void TextFormats::Runs::add(int start, int length, int format)
{
    if (length <= 0)
        return;
    if (format < 0 && (m_runs.empty() || m_runs.back().format < 0))
        return;
    if (!m_runs.empty() && start == m_end && m_runs.back().format == format) {
        m_end += length;
        return;
    }
    if (!m_runs.empty() && start > m_end && m_runs.back().format >= 0)
        m_runs.push_back({m_end, -1});
    m_runs.push_back({start, format});
    m_end = start + length;
}

int TextFormats::Runs::endOf(List::const_iterator run) const
{
    return std::next(run) == m_runs.end() ? m_end : std::next(run)->start;
}

TextFormats::Runs::List::const_iterator TextFormats::Runs::find(int position) const
{
    if (position >= m_end)
        return m_runs.end();
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), position,
                                  [](int at, const Run &run) { return at < run.start; });
    return after == m_runs.begin() ? after : std::prev(after);
}
