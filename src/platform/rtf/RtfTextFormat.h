#pragma once

#include <QRgb>
#include <QString>

// Character formatting as the rich text sets it. Empty and zero members
// mean "not set": the document's default applies.
struct RtfTextFormat
{
    QString family;
    bool fixedPitch = false;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Opaque when set; 0, transparent, means not set. Plain numbers, as
    // formats are compared for every run.
    QRgb foreground = 0;
    QRgb background = 0;

    bool operator==(const RtfTextFormat &) const = default;
};
