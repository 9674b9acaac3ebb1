#include "document/HeldFormats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void HeldFormats::applyTo(QTextDocument &document, int start, Placement placement) const
{
    QTextCursor cursor(&document);
    for (const Alignment &paragraph : alignments) {
        QTextBlockFormat format;
        format.setAlignment(paragraph.alignment);
        QTextCursor(document.findBlock(start + paragraph.paragraphStart)).setBlockFormat(format);
    }
    if (placement == WithoutCharacterFormats)
        return;
    size_t applied = 0;
    for (auto run = runs.begin(); run != runs.finish() && applied < MaxAppliedRuns; ++run) {
        if (run.format() < 0)
            continue;
        cursor.setPosition(start + run.start());
        cursor.setPosition(start + run.end(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(formats.at(run.format()));
        ++applied;
    }
}
