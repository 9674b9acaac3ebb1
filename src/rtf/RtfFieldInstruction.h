#pragma once

#include <QString>
#include <QStringView>

// What a field shows from its instruction alone, for a field whose result
// is empty: the display text of MACROBUTTON and GOTOBUTTON, the character
// that SYMBOL names, the text of an equation (EQ).
struct RtfFieldDisplay
{
    enum class Kind { Nothing, Text, Symbol };
    // How SYMBOL's number names its character.
    enum class Code {
        Font,     // a byte of the font's encoding, two for a double-byte one
        Unicode,  // \u, or a number past a byte's
        ShiftJis, // \j
    };

    Kind kind = Kind::Nothing;
    QString text; // Text: what the field shows
    // Symbol:
    char32_t code = 0;
    Code codeKind = Code::Font;
    QString font;   // \f, empty when the field names none
    int points = 0; // \s, 0 when the field names none
};

namespace RtfFieldInstruction {

RtfFieldDisplay display(QStringView instruction);

} // namespace RtfFieldInstruction
