#include "document/TextFormats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void TextFormats::applyTo(QTextDocument &document, int start, Placement placement) const
{
    QTextCursor cursor(&document);
    const int firstParagraph = document.findBlock(start).blockNumber();
    for (const Alignment &paragraph : alignments) {
        QTextBlockFormat format;
        format.setAlignment(paragraph.alignment);
        QTextCursor(document.findBlockByNumber(firstParagraph + paragraph.paragraph)).setBlockFormat(format);
    }
    if (placement == WithCharacterFormats) {
        for (const Run &run : runs) {
            cursor.setPosition(start + run.start);
            cursor.setPosition(start + run.start + run.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(formats.at(run.format));
        }
    }
}
