#pragma once

#include <QString>
#include <QStringView>

// Word's equation fields (EQ) lay their text out in two dimensions, and
// writers give ruby this way with an empty result. Shown on one line, each
// switch gives its arguments in reading order: a fraction as "1/2", a
// radical as "3√x", brackets around their text, a list with its commas,
// and ruby after its base text in parentheses, as Word writes it to plain
// text.
namespace RtfEquationField {

// The code after the field's type.
QString text(QStringView code);

} // namespace RtfEquationField
