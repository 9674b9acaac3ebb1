#include "rtf/RtfColorTable.h"

#include <algorithm>

namespace {

// Far more than any document uses. Without a limit, a table of nothing
// but separators would cost sixteen times its size.
constexpr size_t MaxColors = 65536;

} // namespace

std::optional<quint32> RtfColorTable::find(int index) const
{
    if (index < 0 || size_t(index) >= m_colors.size())
        return std::nullopt;
    return m_colors[size_t(index)];
}

void RtfColorTable::setRed(int value)
{
    m_red = std::clamp(value, 0, 255);
    m_hasComponent = true;
}

void RtfColorTable::setGreen(int value)
{
    m_green = std::clamp(value, 0, 255);
    m_hasComponent = true;
}

void RtfColorTable::setBlue(int value)
{
    m_blue = std::clamp(value, 0, 255);
    m_hasComponent = true;
}

void RtfColorTable::addText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        if (m_colors.size() < MaxColors)
            m_colors.push_back(
                m_hasComponent ? 0xFF000000u | quint32(m_red) << 16 | quint32(m_green) << 8 | quint32(m_blue) : 0);
        m_red = m_green = m_blue = 0;
        m_hasComponent = false;
    }
}
