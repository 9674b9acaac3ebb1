#pragma once

#include "rtf/RtfToken.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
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

    QByteArrayView m_input;
    qsizetype m_pos = 0;
    // A text token's bytes where they are not one stretch of the input.
    std::unique_ptr<char[]> m_mixed;
};

// What bytes are, in the tokenizer's terms.
namespace RtfLexis {

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A table, as rich text brings most Chinese text as hex escapes.
inline constexpr std::array<signed char, 256> hexValues = [] {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[size_t(c)] = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'          ? c - 'a' + 10
                : c >= 'A' && c <= 'F'          ? c - 'A' + 10
                                                : -1;
    }
    return values;
}();

inline int hexValue(char c)
{
    return hexValues[static_cast<unsigned char>(c)];
}

// Bytes that end a run of text. CR, LF and NUL in the source are layout of
// the file, not text. A table, as text is most of the input.
inline constexpr std::array<bool, 256> textEnds = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {'{', '}', '\\', '\r', '\n', '\0'})
        ends[c] = true;
    return ends;
}();

inline bool endsText(char c)
{
    return textEnds[static_cast<unsigned char>(c)];
}

// The value of the escape \'hh at `p`, or -1 where there is none.
inline int escapedByte(const char *p, const char *end)
{
    if (end - p < 4 || p[0] != '\\' || p[1] != '\'')
        return -1;
    const int high = hexValue(p[2]);
    const int low = hexValue(p[3]);
    return (high | low) < 0 ? -1 : high * 16 + low;
}

// Reads a number at `p`, maybe negative, and leaves `p` after it; false,
// with `p` as it was, where none starts. Every digit is read, so that none
// turns into text; the value saturates.
inline bool readNumber(const char *&p, const char *end, int &value)
{
    const char *q = p;
    const bool negative = end - q > 1 && *q == '-' && isDigit(q[1]);
    if (negative)
        ++q;
    if (q >= end || !isDigit(*q))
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

// Where the text starting at `p` ends. Sixteen bytes at a time where the
// machine can, as text is most of the input.
inline const char *textEnd(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i ends = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, cr))),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, nul)));
        if (const int mask = _mm_movemask_epi8(ends))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && !endsText(*p))
        ++p;
    return p;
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

