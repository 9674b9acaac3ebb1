#pragma once

#include <QtGlobal>

class QString;

// Character formatting as the rich text sets it. Empty and zero members
// mean "not set": the document's default applies.
struct RtfCharacterFormat
{
    // Word's largest font size, 1638 points.
    static constexpr int MaxHalfPoints = 3276;

    // The reader's font table holds it while the reader lives; equal
    // names are the same pointer.
    const QString *family = nullptr;
    bool fixedPitch = false;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // ARGB as QRgb holds it: opaque when set; 0, transparent, means not
    // set. Plain numbers, as formats are compared for every run.
    quint32 foreground = 0;
    quint32 background = 0;

    bool operator==(const RtfCharacterFormat &) const = default;
};
