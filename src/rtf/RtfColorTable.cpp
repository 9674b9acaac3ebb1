#include "rtf/RtfColorTable.h"

#include <algorithm>

namespace {

// Far more than any document uses. Without a limit, a table of nothing
// but separators would cost sixteen times its size.
constexpr size_t MaxColors = 65536;

} // namespace

std::optional<quint32> RtfColorTable::find(int index) const
{
    if (index < 0 || size_t(index) >= colors_.size())
        return std::nullopt;
    return colors_[size_t(index)];
}

void RtfColorTable::setRed(int value)
{
    red_ = std::clamp(value, 0, 255);
    hasComponent_ = true;
}

void RtfColorTable::setGreen(int value)
{
    green_ = std::clamp(value, 0, 255);
    hasComponent_ = true;
}

void RtfColorTable::setBlue(int value)
{
    blue_ = std::clamp(value, 0, 255);
    hasComponent_ = true;
}

void RtfColorTable::addText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        if (colors_.size() < MaxColors)
            colors_.push_back(hasComponent_ ? 0xFF000000u | quint32(red_) << 16 | quint32(green_) << 8 | quint32(blue_) : 0);
        red_ = green_ = blue_ = 0;
        hasComponent_ = false;
    }
}
