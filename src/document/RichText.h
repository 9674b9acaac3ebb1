#pragma once

#include "document/HeldFormats.h"

#include <QByteArrayView>

class QTextCursor;

// Rich text (RTF) as a document's text and its formats.
namespace RichText {

// Content is rich text when it starts with "{\rtf", after a UTF-8
// byte-order mark if it has one; anything else, including CSS or script
// that merely starts with "{", is plain text.
bool isRichText(QByteArrayView bytes);

struct Read
{
    // They leave unset what the rich text does not set.
    HeldFormats formats;
    // Whether the text held line separators of its own, beside those that
    // join lines into a shared paragraph.
    bool lineSeparators = false;
};

// Puts the text of the rich-text bytes into a document at `at`, with the
// paragraph alignments and, as `placement` says, the character formats,
// which it gives. The caller makes it one edit and decides whether undo
// records it. Malformed input is read as far as it soundly goes.
Read read(QByteArrayView bytes, const QTextCursor &at, HeldFormats::Placement placement);

} // namespace RichText
