#pragma once

#include <QtGlobal>
#include <QStringView>
#include <optional>
#include <vector>

// The colours of a \colortbl, opaque ARGB as QRgb holds it. An entry
// without components is "auto"; entries past a limit are left out.
class RtfColorTable
{
public:
    // nullopt for an index outside the table; 0, transparent, for auto.
    std::optional<quint32> find(int index) const;

    void setRed(int value);
    void setGreen(int value);
    void setBlue(int value);
    // Each ';' ends an entry.
    void addText(QStringView text);

private:
    std::vector<quint32> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_hasComponent = false;
};
