#include "mainwindow/LayoutFormats.h"

#include "mainwindow/ParagraphLimits.h"
#include "platform/rtf/FormattedText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

void LayoutFormats::apply(QTextDocument &document, const FormattedText &text)
{
    auto run = text.runs.begin();
    const auto runsEnd = text.runs.end();
    // A split for length adds a paragraph break that `text` does not have.
    qsizetype added = 0;
    QList<QTextLayout::FormatRange> ranges;
    for (QTextBlock block = document.begin(); block.isValid() && run != runsEnd; block = block.next()) {
        if (ParagraphLimits::continues(block))
            ++added;
        const qsizetype start = block.position() - added;
        const qsizetype end = start + block.length() - 1;
        ranges.clear();
        for (; run != runsEnd && run->start < end; ++run) {
            const qsizetype from = std::max(run->start, start);
            const qsizetype to = std::min(run->start + run->length, end);
            if (to > from)
                ranges.append({int(from - start), int(to - from), text.formats.at(run->format)});
            // The rest of the run is in the next paragraph.
            if (run->start + run->length > end)
                break;
        }
        if (!ranges.isEmpty())
            block.layout()->setFormats(ranges);
    }
}
