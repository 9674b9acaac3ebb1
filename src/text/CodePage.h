#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string>

// Text in the Windows code pages that our data files and rich text use,
// through glibc's iconv. The Mac code pages are read as Apple maps them:
// 10000 Mac Roman, and 10001 Mac Japanese, 10002 Mac Traditional Chinese,
// 10003 Mac Korean and 10008 Mac Simplified Chinese as the character sets
// they are built on (Shift_JIS, Big5, EUC-KR, GB2312) with Apple's own
// single bytes, and Mac Japanese with JIS's forms of a few signs and
// Apple's own symbols, vertical forms and user-defined rows.
namespace CodePage {

inline constexpr int Gbk = 936;
inline constexpr int Western = 1252;
// Windows' code page of symbol fonts, which rich text gives them
// (\fcharset2): the font's own code, each byte U+F000 plus the byte, which
// only that font draws.
inline constexpr int SymbolFontCode = 42;
// The symbol fonts whose pictures Unicode has, read by tables of their own.
// No code pages at all, so negative, which no rich text can name; only the
// font's name leads to them.
inline constexpr int Symbol = -1;
inline constexpr int Wingdings = -2;
inline constexpr int Wingdings2 = -3;
inline constexpr int Wingdings3 = -4;
inline constexpr int Webdings = -5;
inline constexpr int ZapfDingbats = -6;

// Whether text in the code page is the pictures of a symbol font.
inline bool isSymbolFont(int codePage)
{
    return codePage == SymbolFontCode || (codePage >= ZapfDingbats && codePage <= Symbol);
}

// The code pages read otherwise than through iconv's CPn: by another name,
// or with characters of their own beside it.
QList<int> namedCodePages();

// Invalid or truncated sequences become U+FFFD; decoding never fails.
// An unknown code page is read as 1252.
QString decode(QByteArrayView bytes, int codePage);
// The same, appended to `to`.
void decode(QByteArrayView bytes, int codePage, std::u16string &to);

namespace Detail {
// The rows of code page 936 filled so far, by lead byte: 256 units each,
// 0xFFFF where the pair makes no character. Read in line by gbkPair, which
// the rich-text scan calls for nearly every Chinese character.
extern std::array<const char16_t *, 256> filledGbkRows;
char16_t fillGbkPair(unsigned char lead, unsigned char trail);
} // namespace Detail

// The character that a lead and a trail byte of code page 936 make, or
// 0 where they make none. Rich text brings most Chinese text this way,
// a pair at a time. The user-defined areas give Private Use characters,
// as on Windows.
inline char16_t gbkPair(unsigned char lead, unsigned char trail)
{
    // Only lead bytes get a row, so one that exists needs no more checks.
    if (const char16_t *const row = Detail::filledGbkRows[lead]) {
        const char16_t unit = row[trail];
        return unit == 0xFFFF ? 0 : unit;
    }
    return Detail::fillGbkPair(lead, trail);
}

// What each byte from 0x80 on makes in a code page of one byte a
// character, as decode() reads it, 0 where it makes none (a byte the code
// page leaves out); bytes below 0x80 are all 0. Null for any other code
// page: of several bytes a character, one whose letters join the marks
// after them (1255, 1258), one that keeps state, a symbol font's. Filled
// once for each code page.
const char16_t *singleByteTable(int codePage);

// Empty when some character has no form in the code page.
std::optional<QByteArray> encode(QStringView text, int codePage);

} // namespace CodePage
