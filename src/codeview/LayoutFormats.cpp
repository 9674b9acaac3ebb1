#include "codeview/LayoutFormats.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace {

// A block's user state, which nothing else in a code view uses.
constexpr int Formatted = 1;

} // namespace

LayoutFormats::LayoutFormats(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

void LayoutFormats::setFormats(TextFormats &&formats, std::vector<int> continuations)
{
    m_runs = std::move(formats.runs);
    m_formats = std::move(formats.formats);
    m_continuations = std::move(continuations);
}

void LayoutFormats::clearFormats()
{
    m_runs = {};
    m_formats = {};
    m_continuations = {};
}

void LayoutFormats::ensureFormats(const QTextBlock &block) const
{
    if (m_runs.empty() || block.userState() == Formatted)
        return;
    QTextBlock(block).setUserState(Formatted);

    // Each paragraph break added for length moves the text after it on by
    // one.
    const int position = block.position();
    const auto added =
        std::upper_bound(m_continuations.begin(), m_continuations.end(), position) - m_continuations.begin();
    const int start = position - int(added);
    const int end = start + block.length() - 1;
    QList<QTextLayout::FormatRange> ranges;
    for (auto run = m_runs.find(start); run != m_runs.finish() && run.start() < end; ++run) {
        if (run.format() < 0)
            continue;
        const int from = std::max(run.start(), start);
        const int to = std::min(run.end(), end);
        if (to > from)
            ranges.append({from - start, to - from, m_formats.at(run.format())});
    }
    if (!ranges.isEmpty())
        block.layout()->setFormats(ranges);
}

QRectF LayoutFormats::blockBoundingRect(const QTextBlock &block) const
{
    ensureFormats(block);
    const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    alignLines(block);
    return rect;
}

// The plain layout gives every paragraph the document's options whenever it
// lays one out, and the lines are aligned by those options as they are
// painted and hit.
void LayoutFormats::alignLines(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return;
    QTextLayout *const layout = block.layout();
    if (layout->textOption().alignment() == format.alignment())
        return;
    QTextOption option = layout->textOption();
    option.setAlignment(format.alignment());
    layout->setTextOption(option);
}
