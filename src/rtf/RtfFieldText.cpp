#include "rtf/RtfFieldText.h"

#include "rtf/RtfCodePages.h"
#include "rtf/RtfFieldInstruction.h"
#include "rtf/RtfFontTable.h"
#include "text/CodePage.h"

#include <algorithm>

namespace {

// In the font the field names, at the size it names, over the format of
// its result.
std::optional<RtfFieldText> evaluateSymbol(const RtfFieldDisplay &symbol, RtfCharacterFormat format, int fontCodePage,
                                           RtfFontTable &fonts, const RtfCodePages &codePages)
{
    int encoding = fontCodePage;
    if (!symbol.font.isEmpty()) {
        format.family = fonts.name(symbol.font);
        format.fixedPitch = false;
        // Another font's letters are in the result's code page, or the
        // document's where the result is in a symbol font.
        encoding = RtfFontTable::symbolCodePage(symbol.font);
        if (encoding == 0 && !CodePage::isSymbolFont(fontCodePage))
            encoding = fontCodePage;
    }
    // Clamped before doubling: any int may come.
    if (symbol.points > 0)
        format.halfPoints = std::min(symbol.points, RtfCharacterFormat::MaxHalfPoints / 2) * 2;

    const char32_t code = symbol.code;
    // A symbol font's characters come as bytes or as private-use ones.
    const bool fontByte = CodePage::isSymbolFont(encoding)
        && (code <= 0xFF || (code >= 0xF020 && code <= 0xF0FF && symbol.codeKind == RtfFieldDisplay::Code::Unicode));
    QString text;
    if (fontByte) {
        const char byte = char(code & 0xFF);
        text = CodePage::decode(QByteArrayView(&byte, 1), encoding);
    } else if (symbol.codeKind == RtfFieldDisplay::Code::Unicode) {
        if (!QChar::isSurrogate(code))
            text = QString::fromUcs4(&code, 1);
    } else {
        const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
        const QByteArrayView view = code > 0xFF ? QByteArrayView(bytes, 2) : QByteArrayView(bytes + 1, 1);
        text = CodePage::decode(
            view, symbol.codeKind == RtfFieldDisplay::Code::ShiftJis ? 932 : codePages.ofLetters(encoding));
    }
    // Control characters would be taken for layout.
    if (text.isEmpty() || text.front().unicode() < 0x20)
        return std::nullopt;
    return RtfFieldText{text, format};
}

} // namespace

std::optional<RtfFieldText> RtfFieldText::evaluate(const QString &instruction, const RtfCharacterFormat &format,
                                                   int fontCodePage, RtfFontTable &fonts, const RtfCodePages &codePages)
{
    const RtfFieldDisplay display = RtfFieldInstruction::display(instruction);
    switch (display.kind) {
    case RtfFieldDisplay::Kind::Text:
        return RtfFieldText{display.text, format};
    case RtfFieldDisplay::Kind::Symbol:
        return evaluateSymbol(display, format, fontCodePage, fonts, codePages);
    case RtfFieldDisplay::Kind::Nothing:
        break;
    }
    return std::nullopt;
}
