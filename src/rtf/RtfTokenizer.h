#pragma once

#include "rtf/RtfToken.h"

#include <QByteArrayView>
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
    RtfToken next();

    // The input not read yet, for a reader that reads plain stretches of it
    // itself and then skips them.
    QByteArrayView rest() const { return input_.sliced(pos_); }
    void skip(qsizetype count) { pos_ += count; }

private:
    // Each reads on from `p`, a backslash for readControl, and leaves `p`
    // after what it read.
    bool readControl(RtfToken &token, const char *&p) const;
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
    if (end - p < 4 || p[1] != '\'')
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

// Where the text starting at `p` ends.
inline const char *textEnd(const char *p, const char *end)
{
    while (p < end && !endsText(*p))
        ++p;
    return p;
}

} // namespace RtfLexis

// The scans work on local pointers: a store to a member could be read back
// through the input's chars, so the compiler would store it for every byte.
inline RtfToken RtfTokenizer::next()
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
        token.hasParameter = RtfLexis::readNumber(p, end, token.parameter);
        if (p < end && *p == ' ')
            ++p;
        if (token.data == "bin")
            readBinary(token, p);
        return true;
    }

    if (c == '\'') {
        const int value = RtfLexis::escapedByte(p - 1, end);
        // Not an escape: drop the backslash and quote, read on after them.
        p += value < 0 ? 1 : 3;
        if (value < 0)
            return false;
        token.kind = RtfToken::Kind::Byte;
        token.byte = static_cast<unsigned char>(value);
        return true;
    }

    ++p;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.data = QByteArrayView(p - 1, 1);
    return true;
}
