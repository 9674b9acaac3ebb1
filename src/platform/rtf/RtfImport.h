#pragma once

#include "platform/rtf/FormattedText.h"

#include <QByteArrayView>

// Rich text (RTF) as formatted text.
class RtfImport
{
public:
    // Content is rich text when it starts with "{\rtf"; anything else,
    // including CSS or script that merely starts with "{", is plain text.
    static bool isRichText(QByteArrayView bytes);

    // The text of the rich-text bytes with its formats, which leave unset
    // what the rich text does not set. Malformed input is read as far as it
    // soundly goes; this never throws.
    static FormattedText read(QByteArrayView bytes);
};
