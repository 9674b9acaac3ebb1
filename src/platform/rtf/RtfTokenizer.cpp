#include "platform/rtf/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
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
constexpr std::array<bool, 256> textEnds = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {'{', '}', '\\', '\r', '\n', '\0'})
        ends[c] = true;
    return ends;
}();

bool endsText(char c)
{
    return textEnds[static_cast<unsigned char>(c)];
}

} // namespace

RtfTokenizer::RtfTokenizer(QByteArrayView input)
    : input_(input)
{
}

RtfToken RtfTokenizer::next()
{
    RtfToken token;
    const qsizetype size = input_.size();
    while (pos_ < size) {
        const char c = input_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            token.kind = RtfToken::Kind::GroupOpen;
            return token;
        case '}':
            ++pos_;
            token.kind = RtfToken::Kind::GroupClose;
            return token;
        case '\\':
            if (readControl(token))
                return token;
            break;
        case '\r':
        case '\n':
        case '\0':
            ++pos_;
            break;
        default: {
            const qsizetype start = pos_;
            while (pos_ < size && !endsText(input_[pos_]))
                ++pos_;
            token.kind = RtfToken::Kind::Text;
            token.data = input_.sliced(start, pos_ - start);
            return token;
        }
        }
    }
    return token;
}

bool RtfTokenizer::readControl(RtfToken &token)
{
    const qsizetype size = input_.size();
    ++pos_;
    if (pos_ >= size)
        return false;
    const char c = input_[pos_];

    if (isLetter(c)) {
        const qsizetype start = pos_;
        while (pos_ < size && isLetter(input_[pos_]))
            ++pos_;
        // Letters past the limit belong to no known word; the word stays
        // unknown rather than leaking its tail as text.
        token.kind = RtfToken::Kind::ControlWord;
        token.data = input_.sliced(start, std::min<qsizetype>(pos_ - start, MaxWordLength));
        readParameter(token);
        if (pos_ < size && input_[pos_] == ' ')
            ++pos_;
        if (token.data == "bin")
            readBinary(token);
        return true;
    }

    if (c == '\'') {
        ++pos_;
        if (pos_ + 1 < size) {
            const int high = hexValue(input_[pos_]);
            const int low = hexValue(input_[pos_ + 1]);
            if (high >= 0 && low >= 0) {
                pos_ += 2;
                token.kind = RtfToken::Kind::Byte;
                token.byte = static_cast<unsigned char>(high * 16 + low);
                return true;
            }
        }
        // Not an escape: drop the backslash and quote, read on after them.
        return false;
    }

    ++pos_;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.data = input_.sliced(pos_ - 1, 1);
    return true;
}

void RtfTokenizer::readParameter(RtfToken &token)
{
    const qsizetype size = input_.size();
    bool negative = false;
    if (pos_ + 1 < size && input_[pos_] == '-' && isDigit(input_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ >= size || !isDigit(input_[pos_]))
        return;

    // Every digit is consumed so none turns into text; the value saturates.
    constexpr long long limit = std::numeric_limits<int>::max();
    long long value = 0;
    while (pos_ < size && isDigit(input_[pos_])) {
        value = std::min(limit, value * 10 + (input_[pos_] - '0'));
        ++pos_;
    }
    token.hasParameter = true;
    token.parameter = static_cast<int>(negative ? -value : value);
}

void RtfTokenizer::readBinary(RtfToken &token)
{
    const qsizetype length = token.hasParameter && token.parameter > 0
            ? std::min<qsizetype>(token.parameter, input_.size() - pos_)
            : 0;
    token.kind = RtfToken::Kind::Binary;
    token.data = input_.sliced(pos_, length);
    pos_ += length;
}
