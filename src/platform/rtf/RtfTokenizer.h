#pragma once

#include "platform/rtf/RtfToken.h"

#include <QByteArrayView>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <array>
#include <limits>

// Splits rich-text bytes into tokens. Never reads past the input and never
// fails: a broken escape is dropped and reading goes on after it.
class RtfTokenizer
{
public:
    static constexpr int MaxWordLength = 32;

    explicit RtfTokenizer(QByteArrayView input);

    // Kind::End once the input is used up, and on every call after that.
    // Inline: it runs once per token, and the reader's loop is most of the
    // time a load takes.
    RtfToken next();

private:
    // Each reads on from `p`, a backslash for readControl, and leaves `p`
    // after what it read.
    bool readControl(RtfToken &token, const char *&p) const;
    void readParameter(RtfToken &token, const char *&p) const;
    void readBinary(RtfToken &token, const char *&p) const;

    QByteArrayView input_;
    qsizetype pos_ = 0;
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

inline int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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

// Where the text starting at `p` ends. Most of a file is text, so it is
// searched sixteen bytes at a time where the processor can.
inline const char *textEnd(const char *p, const char *end)
{
#ifdef __SSE2__
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i braces = _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
        const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, nul));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(braces, breaks), others));
        if (found != 0)
            return p + __builtin_ctz(unsigned(found));
    }
#endif
    while (p < end && !endsText(*p))
        ++p;
    return p;
}

} // namespace RtfLexis

// The scans work on local pointers: a store to a member could be read back
// through the input's chars, so the compiler would store it for every byte.
Q_ALWAYS_INLINE RtfToken RtfTokenizer::next()
{
    RtfToken token;
    const char *const begin = input_.data();
    const char *const end = begin + input_.size();
    const char *p = begin + pos_;
    while (p < end) {
        switch (*p) {
        case '{':
            token.kind = RtfToken::Kind::GroupOpen;
            pos_ = p + 1 - begin;
            return token;
        case '}':
            token.kind = RtfToken::Kind::GroupClose;
            pos_ = p + 1 - begin;
            return token;
        case '\\': {
            const bool read = readControl(token, p);
            pos_ = p - begin;
            if (read)
                return token;
            break;
        }
        case '\r':
        case '\n':
        case '\0':
            ++p;
            break;
        default: {
            const char *const start = p;
            p = RtfLexis::textEnd(p, end);
            token.kind = RtfToken::Kind::Text;
            token.data = QByteArrayView(start, p - start);
            pos_ = p - begin;
            return token;
        }
        }
    }
    pos_ = p - begin;
    return token;
}

inline bool RtfTokenizer::readControl(RtfToken &token, const char *&p) const
{
    const char *const end = input_.data() + input_.size();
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
        readParameter(token, p);
        if (p < end && *p == ' ')
            ++p;
        if (token.data == "bin")
            readBinary(token, p);
        return true;
    }

    if (c == '\'') {
        ++p;
        if (end - p > 1) {
            const int high = RtfLexis::hexValue(p[0]);
            const int low = RtfLexis::hexValue(p[1]);
            if (high >= 0 && low >= 0) {
                p += 2;
                token.kind = RtfToken::Kind::Byte;
                token.byte = static_cast<unsigned char>(high * 16 + low);
                return true;
            }
        }
        // Not an escape: drop the backslash and quote, read on after them.
        return false;
    }

    ++p;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.data = QByteArrayView(p - 1, 1);
    return true;
}

inline void RtfTokenizer::readParameter(RtfToken &token, const char *&p) const
{
    const char *const end = input_.data() + input_.size();
    bool negative = false;
    if (end - p > 1 && *p == '-' && RtfLexis::isDigit(p[1])) {
        negative = true;
        ++p;
    }
    if (p >= end || !RtfLexis::isDigit(*p))
        return;

    // Every digit is consumed so none turns into text; the value saturates.
    constexpr long long limit = std::numeric_limits<int>::max();
    long long value = 0;
    while (p < end && RtfLexis::isDigit(*p)) {
        value = std::min(limit, value * 10 + (*p - '0'));
        ++p;
    }
    token.hasParameter = true;
    token.parameter = static_cast<int>(negative ? -value : value);
}
