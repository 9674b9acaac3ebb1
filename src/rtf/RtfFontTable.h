#pragma once

#include <QString>
#include <QStringView>
#include <map>
#include <optional>
#include <set>

struct RtfFont
{
    // Interned by the table, so that formats hold and compare it as a
    // pointer; null for a font without a name.
    const QString *name = nullptr;
    int codePage = 0; // 0 when the font names no charset of its own
    bool fixedPitch = false;
};

// The fonts of a \fonttbl, keyed by number, and the entry being read.
// Entries past a limit are left out, and names cut to a sane length.
class RtfFontTable
{
public:
    const RtfFont *find(int number) const;
    // A font name as formats hold it; null when too many are held.
    const QString *name(QStringView name);
    // The table of a symbol font known by its name; 0 for other fonts.
    static int symbolCodePage(QStringView name);

    // An entry starts at \fN and ends at ';' or at the end of its group.
    void beginEntry(int number);
    void setCharset(int charset);
    // \cpgN, which wins over the charset.
    void setCodePage(int codePage);
    void setPitch(int pitch);
    void setModern();
    void addText(QStringView text);
    void endEntry();

    // For the bytes of the entry's name; 0 when it names no charset.
    int entryCodePage() const;
    // Grows whenever a font is added or replaced.
    int changes() const { return m_changes; }

private:
    const QString *intern(const QString &name);

    std::map<int, RtfFont> m_fonts;
    // Each name once, where pointers to it stay valid; only added to, as
    // formats already made may point at any of them.
    std::set<QString> m_names;
    std::optional<int> m_number;
    RtfFont m_entry;
    QString m_entryName;
    int m_charsetCodePage = 0;
    std::optional<int> m_codePage;
    int m_changes = 0;
};
