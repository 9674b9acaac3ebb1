#pragma once

// The character that a byte shows in the Symbol font, U+FFFD where the font
// has none.
char16_t symbolCharacter(unsigned char byte);

// The same for the Wingdings font, by the mapping Unicode 7.0 made for it.
char32_t wingdingsCharacter(unsigned char byte);
