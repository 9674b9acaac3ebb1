#pragma once

#include "rtf/RtfControlWords.h"
#include "rtf/RtfToken.h"
#include "text/ByteClass.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Splits rich-text bytes into tokens. Never reads past the input and never
// fails: a broken escape is dropped and reading goes on after it.
class RtfTokenizer
{
public:
    static constexpr int MaxWordLength = 32;
    // Text parted by escapes or line breaks comes in tokens of at most this
    // many bytes; the reader reads text in pieces of this size anyway.
    static constexpr qsizetype MaxMixedText = qsizetype(1) << 16;

    explicit RtfTokenizer(QByteArrayView input);

    // Kind::End once the input is used up, and on every call after that.
    RtfToken next();

    // A word the scan met among the text, which the reader applies after
    // the units before it: one that changes only the format, or the last,
    // which may change how the text after it reads.
    struct TextWord
    {
        qsizetype at = 0; // the units before it
        const RtfControlWord *word = nullptr;
        QByteArrayView name;
        int parameter = 0;
        bool hasParameter = false;
        bool lineBreaks = false; // of the units since the word before
    };

    // Body text that needs nothing of the reader but its characters, in
    // code page 936 or, where `singleBytes` is set, in a code page of one
    // byte a character (CodePage::singleByteTable), whose bytes from 0x80
    // on it looks up there: while set, next() decodes it in its scan into `out`, at
    // most `room` units, and returns them as one Kind::Units token; ASCII,
    // \'hh and raw pairs, \uN with its fallback of `unicodeSkip` units,
    // and the symbols and words that stand for a character. The words
    // that change only the format go into `words`, at most `wordRoom`,
    // with the \fN of the numbers in `fonts` (RtfCodePages::fontsKeeping);
    // another word findInText knows ends the scan after it. It stops before
    // anything else, before a pair it cannot decode whole, and before a
    // character that ends a paragraph or is half of a surrogate pair, which
    // the reader's own path then reads. The reader sets it before each
    // call, as what may be decoded so depends on the state it keeps.
    struct DecodedText
    {
        char16_t *out = nullptr;
        qsizetype room = 0;
        int unicodeSkip = 1;
        TextWord *words = nullptr;
        qsizetype wordRoom = 0;
        std::uint64_t fonts = 0;
        const char16_t *singleBytes = nullptr;
    };
    void decodeInto(const DecodedText *text) { m_decoded = text; }

    // Passes over what follows \uN for readers without it: `units` text
    // bytes, \'hh escapes, control words and symbols, \binN with its data
    // counting one each. A brace ends the fallback early and stays unread.
    void skipUnits(qsizetype units);

private:
    static RtfToken textToken(QByteArrayView text);
    // Each reads on from `p`, a backslash for readControl, and leaves `p`
    // after what it read.
    bool readControl(RtfToken &token, const char *&p) const;
    void readBinary(RtfToken &token, const char *&p) const;
    // Text from `p` on, where escapes or CR, LF or NUL part it, into
    // m_mixed from `out` on; leaves `out` after what it wrote.
    const char *readMixedText(const char *p, const char *end, char *&out);
    // The text decodeInto asks for, from `p` on; false where it read none.
    bool decodeText(RtfToken &token, const char *&p) const;
    bool finishDecoded(RtfToken &token, qsizetype written, qsizetype words, bool breaks, bool read) const;
    // The word at `p`, a backslash before letters, where findInText knows
    // it, with its parameter into `word`, and `p` after it; no word, with
    // `p` as it was, for any other.
    RtfControlWords::TextWord readWordInText(TextWord &word, const char *&p) const;
    const char *skipUnitsFrom(const char *p, qsizetype units) const;

    QByteArrayView m_input;
    qsizetype m_pos = 0;
    // A text token's bytes where they are not one stretch of the input.
    std::unique_ptr<char[]> m_mixed;
    const DecodedText *m_decoded = nullptr;
};

// What bytes are, in the tokenizer's terms, by the readers' one table.
namespace RtfLexis {

inline bool isLetter(char c)
{
    return ByteClass::is(c, ByteClass::Letter);
}

inline bool isDigit(char c)
{
    return ByteClass::is(c, ByteClass::Digit);
}

// Bytes that end a run of text. CR, LF and NUL in the source are layout of
// the file, not text.
inline bool endsText(char c)
{
    return ByteClass::is(c, ByteClass::TextEnd);
}

// The character a control symbol stands for, for the reader and its scan
// alike; 0 for the optional hyphen, at which the layout breaks lines, and
// -1 for any symbol that stands for no character.
inline int symbolCharacter(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        return symbol;
    case '~':
        return 0x00A0;
    case '_':
        return 0x2011;
    case '-':
        return 0;
    default:
        return -1;
    }
}

// The unit of \uN, a signed 16-bit unit, for the reader and its scan
// alike; U+FFFD for a number past 16 bits.
inline char16_t unicodeUnit(int value)
{
    if (value < 0)
        value += 65536;
    return value >= 0 && value <= 0xFFFF ? char16_t(value) : u'\uFFFD';
}

// The value of the escape \'hh at `p`, or -1 where there is none.
inline int escapedByte(const char *p, const char *end)
{
    if (end - p < 4 || p[0] != '\\' || p[1] != '\'')
        return -1;
    const int high = ByteClass::hexValue(p[2]);
    const int low = ByteClass::hexValue(p[3]);
    return (high | low) < 0 ? -1 : high * 16 + low;
}

// Reads a number at `p`, maybe negative, and leaves `p` after it; false,
// with `p` as it was, where none starts. Every digit is read, so that none
// turns into text; the value saturates.
inline bool readNumber(const char *&p, const char *end, int &value)
{
    const char *q = p;
    if (q == end)
        return false;
    const bool negative = *q == '-';
    q += negative;
    if (q == end || !isDigit(*q))
        return false;
    constexpr long long limit = std::numeric_limits<int>::max();
    long long number = 0;
    for (; q < end; ++q) {
        const unsigned digit = unsigned(*q - '0');
        if (digit > 9)
            break;
        // Past the limit it stays there, but the digits are still read.
        if (number < limit)
            number = number * 10 + digit;
    }
    number = std::min(number, limit);
    value = static_cast<int>(negative ? -number : number);
    p = q;
    return true;
}

// Where the text starting at `p` ends.
inline const char *textEnd(const char *p, const char *end)
{
    while (p < end && !endsText(*p))
        ++p;
    return p;
}

// The ASCII text at `p`, up to what ends text or a byte past ASCII, widened
// into `out`, at most `room` units; how many. A byte at a time, and the
// twin that takes sixteen at a time where the machine can: text is mostly
// short words between escapes, whose ends no branch predicts.
inline qsizetype plainWidenAscii(const char *p, const char *end, char16_t *out, qsizetype room)
{
    const qsizetype limit = std::min<qsizetype>(end - p, room);
    qsizetype n = 0;
    while (n < limit && !ByteClass::is(p[n], ByteClass::TextEnd | ByteClass::NonAscii)) {
        out[n] = char16_t(p[n]);
        ++n;
    }
    return n;
}

inline qsizetype vectorWidenAscii(const char *p, const char *end, char16_t *out, qsizetype room)
{
    qsizetype n = 0;
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (end - p - n >= 16 && room - n >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + n));
        const __m128i ends =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, cr))),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, zero)));
        // The sign bit marks bytes past ASCII; all sixteen are stored, and
        // only those before the first other byte count.
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(ends, bytes)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + n), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + n + 8), _mm_unpackhi_epi8(bytes, zero));
        if (mask != 0)
            return n + __builtin_ctz(mask);
        n += 16;
    }
#endif
    return n + plainWidenAscii(p + n, end, out + n, room - n);
}

// The build switch ZENDRILO_FAST_SCAN chooses between the twins.
inline qsizetype widenAscii(const char *p, const char *end, char16_t *out, qsizetype room)
{
#if ZENDRILO_FAST_SCAN
    return vectorWidenAscii(p, end, out, room);
#else
    return plainWidenAscii(p, end, out, room);
#endif
}

// CR, LF or NUL, which raw text never brings into a token: the reader takes
// what it is given for text. Escapes may bring CR and LF, never NUL.
inline bool holdsLayout(QByteArrayView raw)
{
    return std::any_of(raw.begin(), raw.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Whether the text may go on past `p`, where raw text ends: across CR, LF
// or NUL, or with what starts an escape; the escape's digits are checked
// as it is read.
inline bool continuesText(const char *p, const char *end)
{
    return *p == '\r' || *p == '\n' || *p == '\0' || (*p == '\\' && end - p > 1 && p[1] == '\'');
}

} // namespace RtfLexis

// The scans work on local pointers: a store to a member could be read back
// through the input's chars, so the compiler would store it for every byte.
inline RtfToken RtfTokenizer::next()
{
    RtfToken token;
    const char *const begin = m_input.data();
    const char *const end = begin + m_input.size();
    const char *p = begin + m_pos;
    if (m_decoded && p < end && decodeText(token, p)) {
        m_pos = p - begin;
        return token;
    }
    while (p < end) {
        switch (*p) {
        case '{':
            token.kind = RtfToken::Kind::GroupOpen;
            m_pos = p + 1 - begin;
            return token;
        case '}':
            token.kind = RtfToken::Kind::GroupClose;
            m_pos = p + 1 - begin;
            return token;
        case '\r':
        case '\n':
        case '\0':
            ++p;
            break;
        case '\\':
            if (RtfLexis::escapedByte(p, end) < 0) {
                const bool read = readControl(token, p);
                m_pos = p - begin;
                if (read)
                    return token;
                break;
            }
            [[fallthrough]];
        default: {
            const char *const start = p;
            p = RtfLexis::textEnd(p, end);
            Q_ASSERT(!RtfLexis::holdsLayout(QByteArrayView(start, p - start)));
            // Most text is one stretch of the input, which the token views;
            // a stretch longer than a mixed token would hold goes alone.
            if (p == end || !RtfLexis::continuesText(p, end) || p - start >= MaxMixedText) {
                m_pos = p - begin;
                return textToken(QByteArrayView(start, p - start));
            }
            if (!m_mixed)
                m_mixed.reset(new char[size_t(MaxMixedText)]);
            char *out = std::copy(start, p, m_mixed.get());
            p = readMixedText(p, end, out);
            m_pos = p - begin;
            // Escaped NUL bytes alone make no text.
            if (out != m_mixed.get())
                return textToken(QByteArrayView(m_mixed.get(), out - m_mixed.get()));
            break;
        }
        }
    }
    m_pos = p - begin;
    return token;
}

inline RtfToken RtfTokenizer::textToken(QByteArrayView text)
{
    Q_ASSERT(!text.contains('\0'));
    RtfToken token;
    token.kind = RtfToken::Kind::Text;
    token.data = text;
    return token;
}

inline const char *RtfTokenizer::readMixedText(const char *p, const char *end, char *&out)
{
    char *const limit = m_mixed.get() + MaxMixedText;
    while (p < end) {
        const char c = *p;
        if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
        } else if (c == '\\') {
            const int value = RtfLexis::escapedByte(p, end);
            if (value < 0 || out == limit)
                break;
            // NUL is no text, and no code page has it inside a character.
            if (value != 0)
                *out++ = char(value);
            p += 4;
        } else if (c == '{' || c == '}') {
            break;
        } else {
            const char *const stop = RtfLexis::textEnd(p, p + std::min(end - p, limit - out));
            if (stop == p)
                break;
            Q_ASSERT(!RtfLexis::holdsLayout(QByteArrayView(p, stop - p)));
            out = std::copy(p, stop, out);
            p = stop;
        }
    }
    return p;
}

inline bool RtfTokenizer::readControl(RtfToken &token, const char *&p) const
{
    const char *const end = m_input.data() + m_input.size();
    ++p;
    if (p >= end)
        return false;
    const char c = *p;

    if (RtfLexis::isLetter(c)) {
        const char *const start = p;
        while (p < end && RtfLexis::isLetter(*p))
            ++p;
        // Letters past the limit belong to no known word; the word stays
        // unknown rather than leaking its tail as text.
        token.kind = RtfToken::Kind::ControlWord;
        token.data = QByteArrayView(start, std::min<qsizetype>(p - start, MaxWordLength));
        token.hasParameter = RtfLexis::readNumber(p, end, token.parameter);
        if (p < end && *p == ' ')
            ++p;
        if (token.data.size() == 3 && start[0] == 'b' && start[1] == 'i' && start[2] == 'n')
            readBinary(token, p);
        return true;
    }

    // A valid escape is text, read as such; this one is broken. Drop the
    // backslash and quote, read on after them.
    if (c == '\'') {
        ++p;
        return false;
    }

    ++p;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.data = QByteArrayView(p - 1, 1);
    return true;
}

