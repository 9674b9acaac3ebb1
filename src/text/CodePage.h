#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <string>

// Text in the Windows code pages that our data files and rich text use,
// through glibc's iconv. The Mac code pages are read as the character sets
// they are built on: 10000 Mac Roman, 10001 Shift_JIS, 10002 Big5,
// 10003 EUC-KR, 10008 GB2312.
namespace CodePage {

inline constexpr int Gbk = 936;
inline constexpr int Western = 1252;
// Not a Windows code page: the Adobe Symbol font's encoding, which rich
// text uses for runs in that font.
inline constexpr int Symbol = 42;
// The Wingdings font's encoding: no code page at all, so negative, which
// no rich text can name; only the font's name leads to it.
inline constexpr int Wingdings = -2;

// Whether text in the code page is the pictures of a symbol font.
inline bool isSymbolFont(int codePage)
{
    return codePage == Symbol || codePage == Wingdings;
}

// Invalid or truncated sequences become U+FFFD; decoding never fails.
// An unknown code page is read as 1252.
QString decode(QByteArrayView bytes, int codePage);
// The same, appended to `to`.
void decode(QByteArrayView bytes, int codePage, std::u16string &to);

// The character that a lead and a trail byte of code page 936 make, or
// 0 where they make none. Rich text brings most Chinese text this way,
// a pair at a time. The user-defined areas give Private Use characters,
// as on Windows.
char16_t gbkPair(unsigned char lead, unsigned char trail);

// Empty when some character has no form in the code page.
std::optional<QByteArray> encode(QStringView text, int codePage);

} // namespace CodePage
