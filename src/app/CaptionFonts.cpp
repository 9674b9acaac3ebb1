/*
 * Finds the caption characters that no installed font can draw and names them on the error output.
 * reportUndrawn() passes characters() to undrawn(), which asks fontconfig for the fonts' character
 * sets and looks each character up in them. The fontconfig objects made here sit in unique_ptrs
 * whose deleters call the matching destroy function.
 */
#include "app/CaptionFonts.h"

#include <QList>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <memory>

namespace {

template<typename T, void (*destroy)(T *)>
struct Destroyer
{
    void operator()(T *object) const { destroy(object); }
};
using Pattern = std::unique_ptr<FcPattern, Destroyer<FcPattern, FcPatternDestroy>>;
using ObjectSet = std::unique_ptr<FcObjectSet, Destroyer<FcObjectSet, FcObjectSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Destroyer<FcFontSet, FcFontSetDestroy>>;

bool drawnBySome(const FcFontSet &fonts, char32_t c)
{
    for (int i = 0; i < fonts.nfont; ++i) {
        FcCharSet *charset = nullptr;
        // The character set still belongs to the pattern, so it is not destroyed here.
        if (FcPatternGetCharSet(fonts.fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch
            && FcCharSetHasChar(charset, c))
            return true;
    }
    return false;
}

} // namespace

// Kept in the order of their code points; a test holds it to the captions
// the windows show.
QString CaptionFonts::characters()
{
    return QStringLiteral(
        "上下为于人代件作保入全关典出划制刷加动助去口号否回复屏帮幕开弹态执抖护按接收效文新明是显景本机次欢版"
        "特省码示窗线经编背自藏行设说软辑迎返钮链闭面页首：？");
}

QString CaptionFonts::undrawn(const QString &characters, FcConfig *config)
{
    // Only the character sets: the fonts' files are never opened.
    const Pattern everyFont(FcPatternCreate());
    const ObjectSet charsets(FcObjectSetBuild(FC_CHARSET, nullptr));
    // If an allocation or the listing fails, fonts is null and each character counts as missing.
    const FontSet fonts(everyFont && charsets ? FcFontList(config, everyFont.get(), charsets.get()) : nullptr);
    QString missing;
    // Going through UCS-4 keeps a character stored as a surrogate pair whole for the lookup.
    for (const char32_t c : characters.toUcs4()) {
        if (!fonts || !drawnBySome(*fonts, c))
            missing += QStringView(QChar::fromUcs4(c));
    }
    return missing;
}

void CaptionFonts::reportUndrawn()
{
    const QString missing = undrawn(characters());
    if (missing.isEmpty())
        return;
    std::fprintf(stderr,
                 "zendrilo: no installed font draws these characters of the captions, which show as empty boxes: %s\n"
                 "zendrilo: install a font that does, such as fonts-wqy-microhei (apt install fonts-wqy-microhei)\n",
                 missing.toUtf8().constData());
}
