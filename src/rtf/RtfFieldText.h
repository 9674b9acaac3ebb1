#pragma once

#include "rtf/RtfCharacterFormat.h"

#include <QString>
#include <optional>

class RtfCodePages;
class RtfFontTable;

// What a field whose result is empty shows, evaluated from its instruction
// as Word shows symbol, button and equation fields: the text in the format
// of the field's result, a symbol in the font and at the size it names.
struct RtfFieldText
{
    QString text;
    RtfCharacterFormat format;

    // Nothing where the field shows nothing. `fontCodePage` is of the
    // result's font; `fonts` keeps the name of the font a symbol names.
    static std::optional<RtfFieldText> evaluate(const QString &instruction, const RtfCharacterFormat &format,
                                                int fontCodePage, RtfFontTable &fonts, const RtfCodePages &codePages);
};
