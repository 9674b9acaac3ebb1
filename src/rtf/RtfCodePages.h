#pragma once

#include "rtf/RtfGroupState.h"

#include <cstdint>
#include <optional>

class RtfFontTable;

// Which code page a text is in: the current font's charset, else the
// default font's, else \ansicpg, else the character set of \mac, \pc or
// \pca. Symbol is only for text in a symbol font: its name and the text of
// other fonts are letters.
class RtfCodePages
{
public:
    explicit RtfCodePages(const RtfFontTable &fonts);

    // The header names it once; taking only the first keeps hostile input
    // from opening a converter for every number it can think of. A symbol
    // font's code is a font's, never a document's.
    void setAnsiCodePage(int codePage);
    void setCharacterSet(int codePage)
    {
        m_characterSetCodePage = codePage;
        ++m_changes;
    }
    void setDefaultFont(int number)
    {
        m_defaultFont = number;
        ++m_changes;
    }
    std::optional<int> defaultFont() const { return m_defaultFont; }

    // Of the text read in `state`.
    int ofText(const RtfGroupState &state) const;
    // Of letters in a font of that code page.
    int ofLetters(int fontCodePage) const;

    // The numbers below 64 whose \fN leaves body text in `codePage`, as a
    // bit each: an unknown number keeps the font as it is.
    std::uint64_t fontsKeeping(int codePage) const;
    // Grows whenever the answers above may change.
    int changes() const;

private:
    const RtfFontTable &m_fonts;
    std::optional<int> m_ansiCodePage;
    int m_characterSetCodePage = 0; // of \mac, \pc or \pca
    std::optional<int> m_defaultFont;
    int m_changes = 0;
};
