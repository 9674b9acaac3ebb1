#pragma once

// The character that a byte shows in the Symbol font, U+FFFD where the font
// has none.
char16_t symbolCharacter(unsigned char byte);
