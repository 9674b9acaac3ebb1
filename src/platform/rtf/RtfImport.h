#pragma once

#include <QByteArrayView>

class QTextDocument;

// Rich text (RTF) into a Qt document.
class RtfImport
{
public:
    // Content is rich text when it starts with "{\rtf"; anything else,
    // including CSS or script that merely starts with "{", is plain text.
    static bool isRichText(QByteArrayView bytes);

    // Appends the text of the rich-text bytes, formatted, to an empty
    // document whose default font is the plain-text format. Malformed input
    // is read as far as it soundly goes; this never throws.
    static void read(QByteArrayView bytes, QTextDocument &document);
};
