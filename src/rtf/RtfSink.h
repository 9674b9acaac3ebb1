#pragma once

#include "rtf/RtfCharacterFormat.h"

#include <QStringView>
#include <qnamespace.h>

// Receives the text of rich text in reading order, in runs of one format.
class RtfSink
{
public:
    virtual ~RtfSink() = default;

    // `text` holds no character that a document takes for a paragraph
    // break: paragraphs end only with endParagraph. It holds line
    // separators (U+2028) only where `lineSeparators` says it may.
    virtual void addText(QStringView text, const RtfCharacterFormat &format, bool lineSeparators) = 0;

    // Ends the current paragraph; an empty alignment means the default.
    virtual void endParagraph(Qt::Alignment alignment) = 0;

    // The last paragraph, which has no paragraph break after it.
    virtual void finish(Qt::Alignment alignment) = 0;
};
