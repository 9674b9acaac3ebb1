#pragma once

#include <QColor>
#include <QString>

// Character formatting as the rich text sets it. Empty, zero and invalid
// members mean "not set": the document's default applies.
struct RtfTextFormat
{
    QString family;
    bool fixedPitch = false;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor foreground;
    QColor background;

    bool operator==(const RtfTextFormat &) const = default;
};
