#pragma once

#include <array>
#include <cstdint>

// What each byte is to the readers of rich and plain text, in one table
// that every scan looks up, so that no two scans can disagree on a byte.
namespace ByteClass {

enum : std::uint16_t {
    HexValue = 0x000F, // the value of a hex digit, in the low bits
    Hex = 0x0010,
    Digit = 0x0020,
    Letter = 0x0040,
    // In rich text: a brace or a backslash, or CR, LF or NUL, which are
    // layout of the file and never text.
    TextEnd = 0x0080,
    LineBreak = 0x0100, // CR or LF
    Blank = 0x0200,     // space or tab
    // Below '0': no code page has such a byte inside a character.
    EndsCharacter = 0x0400,
    // Code page 936: a byte that no pair ends with (below 0x40, 0x7F, 0xFF).
    GbkAlone = 0x0800,
    Utf8Continuation = 0x1000, // 0x80 to 0xBF
    NonAscii = 0x2000,
};

inline constexpr std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        std::uint16_t bits = 0;
        if (c >= '0' && c <= '9')
            bits |= Hex | Digit | std::uint16_t(c - '0');
        if (c >= 'a' && c <= 'f')
            bits |= Hex | std::uint16_t(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            bits |= Hex | std::uint16_t(c - 'A' + 10);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            bits |= Letter;
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n' || c == '\0')
            bits |= TextEnd;
        if (c == '\r' || c == '\n')
            bits |= LineBreak;
        if (c == ' ' || c == '\t')
            bits |= Blank;
        if (c < '0')
            bits |= EndsCharacter;
        if (c < 0x40 || c == 0x7F || c == 0xFF)
            bits |= GbkAlone;
        if (c >= 0x80 && c <= 0xBF)
            bits |= Utf8Continuation;
        if (c >= 0x80)
            bits |= NonAscii;
        classes[std::size_t(c)] = bits;
    }
    return classes;
}();

inline std::uint16_t of(char c)
{
    return table[static_cast<unsigned char>(c)];
}

inline bool is(char c, std::uint16_t classes)
{
    return (of(c) & classes) != 0;
}

// The digit's value, or -1 where the byte is no hex digit.
inline int hexValue(char c)
{
    const std::uint16_t bits = of(c);
    return bits & Hex ? int(bits & HexValue) : -1;
}

} // namespace ByteClass
