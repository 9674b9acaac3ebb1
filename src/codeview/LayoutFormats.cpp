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
    runs_ = std::move(formats.runs);
    formats_ = std::move(formats.formats);
    continuations_ = std::move(continuations);
}

void LayoutFormats::clearFormats()
{
    runs_ = {};
    formats_ = {};
    continuations_ = {};
}

void LayoutFormats::ensureFormats(const QTextBlock &block) const
{
    if (runs_.empty() || block.userState() == Formatted)
        return;
    QTextBlock(block).setUserState(Formatted);

    // Each paragraph break added for length moves the text after it on by
    // one.
    const int position = block.position();
    const auto added = std::upper_bound(continuations_.begin(), continuations_.end(), position)
            - continuations_.begin();
    const int start = position - int(added);
    const int end = start + block.length() - 1;
    QList<QTextLayout::FormatRange> ranges;
    for (auto run = runs_.find(start); run != runs_.finish() && run.start() < end; ++run) {
        if (run.format() < 0)
            continue;
        const int from = std::max(run.start(), start);
        const int to = std::min(run.end(), end);
        if (to > from)
            ranges.append({from - start, to - from, formats_.at(run.format())});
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
