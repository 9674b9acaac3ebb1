#include "rtf/RtfCodePages.h"

#include "rtf/RtfFontTable.h"
#include "text/CodePage.h"

RtfCodePages::RtfCodePages(const RtfFontTable &fonts)
    : m_fonts(fonts)
{
}

void RtfCodePages::setAnsiCodePage(int codePage)
{
    if (codePage > 0 && codePage != CodePage::SymbolFontCode && !m_ansiCodePage) {
        m_ansiCodePage = codePage;
        ++m_changes;
    }
}

std::uint64_t RtfCodePages::fontsKeeping(int codePage) const
{
    // Body text in each font, as ofText reads it.
    RtfGroupState body;
    std::uint64_t fonts = 0;
    for (int number = 0; number < 64; ++number) {
        const RtfFont *const font = m_fonts.find(number);
        if (font)
            body.codePage = font->codePage;
        if (!font || ofText(body) == codePage)
            fonts |= std::uint64_t(1) << number;
    }
    return fonts;
}

// Both only grow, so their sum changes whenever either does.
int RtfCodePages::changes() const
{
    return m_changes + m_fonts.changes();
}

int RtfCodePages::ofText(const RtfGroupState &state) const
{
    using Destination = RtfGroupState::Destination;
    if (state.destination == Destination::Body && CodePage::isSymbolFont(state.codePage))
        return state.codePage;
    return ofLetters(state.destination == Destination::FontTable ? m_fonts.entryCodePage() : state.codePage);
}

int RtfCodePages::ofLetters(int fontCodePage) const
{
    int codePage = fontCodePage;
    if (codePage == 0 && m_defaultFont) {
        if (const RtfFont *font = m_fonts.find(*m_defaultFont))
            codePage = font->codePage;
    }
    if (CodePage::isSymbolFont(codePage))
        codePage = 0;
    if (codePage == 0)
        codePage = m_ansiCodePage.value_or(m_characterSetCodePage);
    return codePage == 0 ? CodePage::Western : codePage;
}
