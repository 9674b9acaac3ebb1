#include "RtfFormatSwitch.h"

#include "RandomText.h"

QByteArray RtfFormatSwitch::change(RandomText &random)
{
    switch (random.between(0, 3)) {
    case 0:
        bold_ = !bold_;
        return bold_ ? "\\b " : "\\b0 ";
    case 1:
        italic_ = !italic_;
        return italic_ ? "\\i " : "\\i0 ";
    case 2:
        colour_ = colour_ % 3 + 1;
        return "\\cf" + QByteArray::number(colour_) + ' ';
    default:
        font_ = (font_ + 1) % 3;
        return "\\f" + QByteArray::number(font_) + ' ';
    }
}
