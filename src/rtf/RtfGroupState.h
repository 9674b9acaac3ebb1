#pragma once

#include "rtf/RtfCharacterFormat.h"

#include <qnamespace.h>
#include <optional>

// What a rich-text group inherits from its parent and loses at its end.
struct RtfGroupState
{
    enum class Destination { Body, FontTable, ColorTable, FieldInstruction, Skipped };

    Destination destination = Destination::Body;
    // Of FieldInstruction: the open field, by its place among them, whose
    // instruction the text is.
    int field = -1;
    RtfCharacterFormat format;
    int font = -1;     // selected font number, -1 for none yet
    int codePage = 0;  // of the selected font's charset, 0 for the document's
    int unicodeSkip = 1;
    // \v and \deleted, a tracked deletion: the body text is left out, as
    // word processors hide it; tables keep their cells and rows.
    bool hiddenText = false;
    bool deleted = false;
    bool hidden() const { return hiddenText || deleted; }
    // Inside \nesttableprops: Word puts a nested row's properties there,
    // other writers its cells too, whose text is body text.
    bool nestedTableProperties = false;
    Qt::Alignment alignment;
    // Inside \upr, where the text of its \ud goes.
    std::optional<Destination> unicodeAlternativeTo;
};
