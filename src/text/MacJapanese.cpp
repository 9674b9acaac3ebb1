#include "text/MacJapanese.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// From Apple's JAPANESE.TXT. Apple maps many codes to base characters plus
// its transcoding hints (U+F860 to U+F87F), which only steer a round trip
// back to Mac Japanese and which no font draws; here such a code reads as
// its base characters alone, so that text copies as readable Unicode.
//
// Runs of pairs in one row whose characters follow each other.
struct Run
{
    quint16 first;
    quint16 last;
    char16_t character;
};

constexpr auto runs = std::to_array<Run>({
    // Circled, parenthesised and full-stop numbers, dingbat digits, Roman
    // numerals and parenthesised letters.
    {0x8540, 0x8553, u'\u2460'},
    {0x855E, 0x8571, u'\u2474'},
    {0x857C, 0x857E, u'\u2776'},
    {0x8580, 0x8585, u'\u2779'},
    {0x8592, 0x859A, u'\u2488'},
    {0x859F, 0x85AA, u'\u2160'},
    {0x85B3, 0x85BE, u'\u2170'},
    {0x85DB, 0x85F4, u'\u249C'},
    // Units, card suits, hands and arrows.
    {0x8640, 0x8640, u'\u339C'},
    {0x8641, 0x8641, u'\u339F'},
    {0x8642, 0x8642, u'\u339D'},
    {0x8643, 0x8643, u'\u33A0'},
    {0x8644, 0x8644, u'\u33A4'},
    {0x8645, 0x8645, u'\uFF4D'},
    {0x8646, 0x8646, u'\u33A1'},
    {0x8647, 0x8647, u'\u33A5'},
    {0x8648, 0x8648, u'\u339E'},
    {0x8649, 0x8649, u'\u33A2'},
    {0x864A, 0x864A, u'\u338E'},
    {0x864B, 0x864B, u'\uFF47'},
    {0x864C, 0x864C, u'\u338F'},
    {0x864D, 0x864D, u'\u33C4'},
    {0x864E, 0x864F, u'\u3396'},
    {0x8650, 0x8650, u'\u2113'},
    {0x8651, 0x8651, u'\u3398'},
    {0x8652, 0x8652, u'\u33B3'},
    {0x8653, 0x8653, u'\u33B2'},
    {0x8654, 0x8654, u'\u33B1'},
    {0x8655, 0x8655, u'\u33B0'},
    {0x8656, 0x8656, u'\u2109'},
    {0x8657, 0x8657, u'\u33D4'},
    {0x8658, 0x8658, u'\u33CB'},
    {0x8659, 0x8659, u'\u3390'},
    {0x865A, 0x865C, u'\u3385'},
    {0x869B, 0x869B, u'\u2116'},
    {0x869C, 0x869C, u'\u33CD'},
    {0x869D, 0x869D, u'\u2121'},
    {0x869F, 0x869F, u'\u2664'},
    {0x86A0, 0x86A0, u'\u2667'},
    {0x86A1, 0x86A2, u'\u2661'},
    {0x86A3, 0x86A3, u'\u2660'},
    {0x86A4, 0x86A4, u'\u2663'},
    {0x86A5, 0x86A6, u'\u2665'},
    {0x86B3, 0x86B3, u'\u3020'},
    {0x86B4, 0x86B4, u'\u260E'},
    {0x86B5, 0x86B5, u'\u3004'},
    {0x86C7, 0x86C7, u'\u261E'},
    {0x86C8, 0x86C9, u'\u261C'},
    {0x86CA, 0x86CA, u'\u261F'},
    {0x86CB, 0x86CB, u'\u21C6'},
    {0x86CC, 0x86CD, u'\u21C4'},
    {0x86CF, 0x86CF, u'\u21E8'},
    {0x86D0, 0x86D1, u'\u21E6'},
    {0x86D2, 0x86D2, u'\u21E9'},
    {0x86D3, 0x86D3, u'\u21E8'},
    {0x86D4, 0x86D5, u'\u21E6'},
    {0x86D6, 0x86D6, u'\u21E9'},
    // Parenthesised and circled ideographs, squared katakana words, era
    // names.
    {0x8740, 0x8740, u'\u3230'},
    {0x8741, 0x8746, u'\u322A'},
    {0x8747, 0x8747, u'\u3240'},
    {0x8748, 0x8748, u'\u3237'},
    {0x8749, 0x874A, u'\u3242'},
    {0x874B, 0x874C, u'\u3239'},
    {0x874D, 0x874D, u'\u3231'},
    {0x874E, 0x874E, u'\u323E'},
    {0x874F, 0x874F, u'\u3234'},
    {0x8750, 0x8750, u'\u3232'},
    {0x8751, 0x8751, u'\u323B'},
    {0x8752, 0x8752, u'\u3236'},
    {0x8753, 0x8753, u'\u3233'},
    {0x8754, 0x8754, u'\u3235'},
    {0x8755, 0x8756, u'\u323C'},
    {0x8757, 0x8757, u'\u323F'},
    {0x8758, 0x8758, u'\u3238'},
    {0x8793, 0x8798, u'\u32A4'},
    {0x8799, 0x8799, u'\u3296'},
    {0x879A, 0x879A, u'\u329D'},
    {0x879B, 0x879B, u'\u3298'},
    {0x879C, 0x879C, u'\u329E'},
    {0x879E, 0x879E, u'\u3299'},
    {0x879F, 0x879F, u'\u3349'},
    {0x87A0, 0x87A0, u'\u3322'},
    {0x87A1, 0x87A1, u'\u334D'},
    {0x87A2, 0x87A2, u'\u3314'},
    {0x87A3, 0x87A3, u'\u3316'},
    {0x87A4, 0x87A4, u'\u3305'},
    {0x87A5, 0x87A5, u'\u3333'},
    {0x87A6, 0x87A6, u'\u334E'},
    {0x87A7, 0x87A7, u'\u3303'},
    {0x87A8, 0x87A8, u'\u3336'},
    {0x87A9, 0x87A9, u'\u3318'},
    {0x87AA, 0x87AA, u'\u3315'},
    {0x87AB, 0x87AB, u'\u3327'},
    {0x87AC, 0x87AC, u'\u3351'},
    {0x87AD, 0x87AD, u'\u334A'},
    {0x87AE, 0x87AE, u'\u3339'},
    {0x87AF, 0x87AF, u'\u3357'},
    {0x87B0, 0x87B0, u'\u330D'},
    {0x87B1, 0x87B1, u'\u3342'},
    {0x87B2, 0x87B2, u'\u3323'},
    {0x87B3, 0x87B3, u'\u3326'},
    {0x87B4, 0x87B4, u'\u333B'},
    {0x87B5, 0x87B5, u'\u332B'},
    {0x87BD, 0x87BD, u'\u3300'},
    {0x87BE, 0x87BE, u'\u331E'},
    {0x87BF, 0x87BF, u'\u332A'},
    {0x87C0, 0x87C0, u'\u3331'},
    {0x87C1, 0x87C1, u'\u3347'},
    {0x87E5, 0x87E5, u'\u337E'},
    {0x87E6, 0x87E6, u'\u337D'},
    {0x87E7, 0x87E7, u'\u337C'},
    {0x87E8, 0x87E8, u'\u337B'},
    {0x87FA, 0x87FA, u'\u337F'},
    // Mathematical signs, quotation marks and katakana with voicing marks.
    {0x8840, 0x8840, u'\u222E'},
    {0x8841, 0x8841, u'\u221F'},
    {0x8842, 0x8842, u'\u22BF'},
    {0x8854, 0x8854, u'\u301D'},
    {0x8855, 0x8855, u'\u301F'},
    {0x8868, 0x8868, u'\u3094'},
    {0x886A, 0x886D, u'\u30F7'},
    // Vertical forms: Unicode's presentation forms where Apple names one,
    // else the base character.
    {0xEB41, 0xEB42, u'\u3001'},
    {0xEB50, 0xEB50, u'\uFFE3'},
    {0xEB51, 0xEB51, u'\uFE33'},
    {0xEB5B, 0xEB5B, u'\u30FC'},
    {0xEB5C, 0xEB5C, u'\uFE31'},
    {0xEB5D, 0xEB5D, u'\u2010'},
    {0xEB60, 0xEB60, u'\u301C'},
    {0xEB61, 0xEB61, u'\u2016'},
    {0xEB62, 0xEB62, u'\uFF5C'},
    {0xEB63, 0xEB63, u'\u2026'},
    {0xEB64, 0xEB64, u'\uFE30'},
    {0xEB69, 0xEB6A, u'\uFE35'},
    {0xEB6B, 0xEB6C, u'\uFE39'},
    {0xEB6D, 0xEB6D, u'\uFF3B'},
    {0xEB6E, 0xEB6E, u'\uFF3D'},
    {0xEB6F, 0xEB70, u'\uFE37'},
    {0xEB71, 0xEB72, u'\uFE3F'},
    {0xEB73, 0xEB74, u'\uFE3D'},
    {0xEB75, 0xEB78, u'\uFE41'},
    {0xEB79, 0xEB7A, u'\uFE3B'},
    {0xEB81, 0xEB81, u'\uFF1D'},
    // Small kana, which vertical text sets apart.
    {0xEC9F, 0xEC9F, u'\u3041'},
    {0xECA1, 0xECA1, u'\u3043'},
    {0xECA3, 0xECA3, u'\u3045'},
    {0xECA5, 0xECA5, u'\u3047'},
    {0xECA7, 0xECA7, u'\u3049'},
    {0xECC1, 0xECC1, u'\u3063'},
    {0xECE1, 0xECE1, u'\u3083'},
    {0xECE3, 0xECE3, u'\u3085'},
    {0xECE5, 0xECE5, u'\u3087'},
    {0xECEC, 0xECEC, u'\u308E'},
    {0xED40, 0xED40, u'\u30A1'},
    {0xED42, 0xED42, u'\u30A3'},
    {0xED44, 0xED44, u'\u30A5'},
    {0xED46, 0xED46, u'\u30A7'},
    {0xED48, 0xED48, u'\u30A9'},
    {0xED62, 0xED62, u'\u30C3'},
    {0xED83, 0xED83, u'\u30E3'},
    {0xED85, 0xED85, u'\u30E5'},
    {0xED87, 0xED87, u'\u30E7'},
    {0xED8E, 0xED8E, u'\u30EE'},
    {0xED95, 0xED96, u'\u30F5'},
});

// The codes that Apple maps to more than one character, without its hints.
struct Sequence
{
    quint16 code;
    std::u16string_view text;
};

constexpr auto sequences = std::to_array<Sequence>({
    {0x8591, u"0."},
    {0x85AB, u"XIII"},
    {0x85AC, u"XIV"},
    {0x85AD, u"XV"},
    {0x85BF, u"xiii"},
    {0x85C0, u"xiv"},
    {0x85C1, u"xv"},
    {0x865D, u"TB"},
    {0x869E, u"FAX"},
    {0x86CE, u"\u2193\u2191"},
    // Ideographs in a combining circle.
    {0x8791, u"\u5927\u20DD"},
    {0x8792, u"\u5C0F\u20DD"},
    {0x879D, u"\u63A7\u20DD"},
    {0x87FB, u"\u6709\u9650\u4F1A\u793E"},
    {0x87FC, u"\u8CA1\u56E3\u6CD5\u4EBA"},
});

// The rows where Apple's table replaces Windows 932's: its symbols (Windows
// has NEC's in row 0x87 and none in the others), its vertical forms, and
// what it leaves empty after them (where Windows has IBM's ideographs).
bool isAppleRow(unsigned char lead)
{
    return (lead >= 0x85 && lead <= 0x88) || (lead >= 0xEB && lead <= 0xEF);
}

// Apple keeps the user-defined rows 0xF0 to 0xFC in the Private Use Area in
// order, where Windows stops at 0xF9 and has IBM's ideographs after.
constexpr unsigned char FirstUserLead = 0xF0;
constexpr unsigned char FirstIbmLead = 0xFA;
constexpr char16_t FirstUserCharacter = 0xE000;
constexpr int TrailsPerRow = 188; // 0x40 to 0xFC without 0x7F

char16_t inRuns(quint16 code)
{
    for (const Run &run : runs) {
        if (code >= run.first && code <= run.last)
            return char16_t(run.character + (code - run.first));
    }
    return 0;
}

} // namespace

MacJapanese::Characters MacJapanese::pairCharacters(quint16 code)
{
    const auto lead = static_cast<unsigned char>(code >> 8);
    const auto trail = static_cast<unsigned char>(code & 0xFF);
    const auto one = [](char16_t unit) {
        Characters characters;
        characters.units[0] = unit;
        characters.size = 1;
        return characters;
    };
    if (lead >= FirstIbmLead && lead <= 0xFC) {
        Q_ASSERT(trail >= 0x40 && trail <= 0xFC && trail != 0x7F);
        const int column = trail - 0x40 - (trail > 0x7F);
        return one(char16_t(FirstUserCharacter + (lead - FirstUserLead) * TrailsPerRow + column));
    }
    if (!isAppleRow(lead))
        return {};
    for (const Sequence &sequence : sequences) {
        if (sequence.code != code)
            continue;
        Characters characters;
        Q_ASSERT(sequence.text.size() <= characters.units.size());
        std::copy(sequence.text.begin(), sequence.text.end(), characters.units.begin());
        characters.size = qsizetype(sequence.text.size());
        return characters;
    }
    const char16_t own = inRuns(code);
    return one(own ? own : u'\uFFFD');
}
