#include "platform/rtf/FormattedText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void FormattedText::insertInto(QTextDocument &document, Placement placement) const
{
    // Filling is no edit to undo, and its records would cost more than the
    // text.
    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.insertText(text);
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
    document.setUndoRedoEnabled(undoRedo);
}
