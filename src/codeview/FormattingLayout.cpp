#include "codeview/FormattingLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// A block's user state, which nothing else in a code view uses.
constexpr int Formatted = 1;

} // namespace

FormattingLayout::FormattingLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

void FormattingLayout::setFormats(HeldFormats &&formats, std::vector<int> continuations)
{
    m_runs = std::move(formats.runs);
    m_formats = std::move(formats.formats);
    m_lineAlignments = std::move(formats.lineAlignments);
    m_continuations = std::move(continuations);
}

void FormattingLayout::clearFormats()
{
    m_runs = {};
    m_formats = {};
    m_lineAlignments = {};
    m_continuations = {};
}

void FormattingLayout::ensureFormats(const QTextBlock &block) const
{
    if (m_runs.empty() || block.userState() == Formatted)
        return;
    QTextBlock(block).setUserState(Formatted);

    const int start = loadedPosition(block);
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

// Each paragraph break added for length moves the text after it on by one.
int FormattingLayout::loadedPosition(const QTextBlock &block) const
{
    const int position = block.position();
    const auto added =
        std::upper_bound(m_continuations.begin(), m_continuations.end(), position) - m_continuations.begin();
    return position - int(added);
}

QRectF FormattingLayout::blockBoundingRect(const QTextBlock &block) const
{
    ensureFormats(block);
    const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    alignLines(block);
    return rect;
}

// The plain layout gives every paragraph the document's options whenever it
// lays one out, and the lines are aligned by those options as they are
// painted and hit. Lines of a paragraph aligned in several ways are moved
// one by one instead; the toolkit justifies only a whole paragraph, so
// there justified lines show as left ones.
void FormattingLayout::alignLines(const QTextBlock &block) const
{
    if (m_lineAlignments.empty())
        return;
    const int start = loadedPosition(block);
    const int end = start + block.length() - 1;
    auto change = std::upper_bound(m_lineAlignments.begin(), m_lineAlignments.end(), start,
                                   [](int at, const HeldFormats::LineAlignment &line) { return at < line.position; });
    Qt::Alignment alignment = change == m_lineAlignments.begin() ? Qt::Alignment() : std::prev(change)->alignment;
    QTextLayout *const layout = block.layout();
    QTextOption option = layout->textOption();
    const bool mixed = change != m_lineAlignments.end() && change->position < end;
    const Qt::Alignment shown = mixed ? Qt::AlignLeft
        : alignment                   ? alignment
                                      : document()->defaultTextOption().alignment();
    if (option.alignment() != shown) {
        option.setAlignment(shown);
        layout->setTextOption(option);
    }
    if (!mixed)
        return;
    const qreal margin = document()->documentMargin();
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        for (; change != m_lineAlignments.end() && change->position <= start + line.textStart(); ++change)
            alignment = change->alignment;
        const qreal room = line.width() - line.horizontalAdvance();
        const qreal shift = alignment.testFlag(Qt::AlignRight) ? room
            : alignment.testFlag(Qt::AlignHCenter)             ? room / 2
                                                               : 0;
        line.setPosition(QPointF(margin + shift, line.y()));
    }
}
