#pragma once

#include "document/TextFormats.h"

#include <QByteArrayView>

class QTextCursor;

// Rich text (RTF) as a document's text and its formats.
namespace RichText {

// Content is rich text when it starts with "{\rtf", after a UTF-8
// byte-order mark if it has one; anything else, including CSS or script
// that merely starts with "{", is plain text.
bool isRichText(QByteArrayView bytes);

// Puts the text of the rich-text bytes into a document at `at`, with the
// paragraph alignments and, as `placement` says, the character formats;
// gives the formats, which leave unset what the rich text does not set.
// The caller makes it one edit and decides whether undo records it.
// Malformed input is read as far as it soundly goes.
TextFormats read(QByteArrayView bytes, const QTextCursor &at, TextFormats::Placement placement);

} // namespace RichText
