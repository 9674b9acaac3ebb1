#pragma once

// The symbol fonts whose pictures Unicode has characters for.
enum class SymbolFont { Symbol, Wingdings, Wingdings2, Wingdings3, Webdings, ZapfDingbats };

// The character that a byte shows in the font, U+FFFD where the font has
// none; Wingdings' characters are mostly past the first plane.
char32_t symbolFontCharacter(SymbolFont font, unsigned char byte);
