#pragma once

#include <QtGlobal>
#include <array>

// Apple's Mac Japanese (code page 10001) where its pairs differ from
// Windows 932: the symbol rows 0x85 to 0x88, the vertical forms from 0xEB40
// and the user-defined rows 0xFA to 0xFC.
namespace MacJapanese {

// The characters of a pair; no more than four.
struct Characters
{
    std::array<char16_t, 4> units{};
    qsizetype size = 0;
};

// The characters of a lead and trail byte pair given as lead << 8 | trail:
// none where Windows 932 reads the pair as Apple does, U+FFFD where Apple
// gives the pair no character.
Characters pairCharacters(quint16 code);

} // namespace MacJapanese
