#include "platform/rtf/TextFormats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void TextFormats::applyTo(QTextDocument &document, Placement placement) const
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Alignment &paragraph : alignments) {
        QTextBlockFormat format;
        format.setAlignment(paragraph.alignment);
        QTextCursor(document.findBlockByNumber(paragraph.paragraph)).setBlockFormat(format);
    }
    if (placement == WithCharacterFormats) {
        for (const Run &run : runs) {
            cursor.setPosition(run.start);
            cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(formats.at(run.format));
        }
    }
    cursor.endEditBlock();
}
