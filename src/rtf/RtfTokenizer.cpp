#include "rtf/RtfTokenizer.h"

#include "rtf/RtfControlWords.h"
#include "text/CodePage.h"
#include "text/ParagraphEnds.h"

#include <QChar>
#include <algorithm>
#include <utility>

namespace {

constexpr char16_t ParagraphBreak = u'\u2029';

// The byte of text at `p`, raw or escaped, and `p` after it; the file's
// layout and escaped NUL bytes, which no text holds, are passed over as a
// text token leaves them out. -1, with `p` anywhere, where text ends.
int readTextByte(const char *&p, const char *end)
{
    for (;;) {
        if (p >= end)
            return -1;
        const char c = *p;
        if (!RtfLexis::endsText(c)) {
            ++p;
            return static_cast<unsigned char>(c);
        }
        if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
            continue;
        }
        const int value = RtfLexis::escapedByte(p, end);
        if (value < 0)
            return -1;
        p += 4;
        if (value != 0)
            return value;
    }
}

// What the run builder replaces or must be told of.
bool breaksLine(char16_t c)
{
    return ParagraphEnds::isParagraphEnd(c) || c == QChar::LineSeparator;
}

} // namespace

RtfTokenizer::RtfTokenizer(QByteArrayView input)
    : m_input(input)
{
}

void RtfTokenizer::readBinary(RtfToken &token, const char *&p) const
{
    const char *const end = m_input.data() + m_input.size();
    const qsizetype length = token.hasParameter && token.parameter > 0
            ? std::min<qsizetype>(token.parameter, end - p)
            : 0;
    token.kind = RtfToken::Kind::Binary;
    token.data = QByteArrayView(p, length);
    p += length;
}

void RtfTokenizer::skipUnits(qsizetype units)
{
    m_pos = skipUnitsFrom(m_input.data() + m_pos, units) - m_input.data();
}

const char *RtfTokenizer::skipUnitsFrom(const char *p, qsizetype units) const
{
    const char *const end = m_input.data() + m_input.size();
    while (units > 0 && p < end) {
        const char c = *p;
        if (c == '{' || c == '}')
            break;
        if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
        } else if (RtfLexis::escapedByte(p, end) >= 0) {
            p += 4;
            --units;
        } else if (c == '\\') {
            RtfToken skipped;
            if (readControl(skipped, p))
                --units;
        } else {
            const char *const stop = RtfLexis::textEnd(p, p + std::min<qsizetype>(units, end - p));
            units -= stop - p;
            p = stop;
        }
    }
    return p;
}

RtfControlWords::TextWord RtfTokenizer::readWordInText(TextWord &word, const char *&p) const
{
    const char *const end = m_input.data() + m_input.size();
    const char *const name = p + 1;
    Q_ASSERT(end - name > RtfControlWords::MaxPackedLength);
    std::uint64_t packed = 0;
    qsizetype length = 0;
    // One letter more than packs tells a longer word.
    while (RtfLexis::isLetter(name[length])) {
        if (length == RtfControlWords::MaxPackedLength)
            return {};
        packed |= std::uint64_t(static_cast<unsigned char>(name[length])) << (8 * length);
        ++length;
    }
    const RtfControlWords::TextWord found = RtfControlWords::findInText(packed);
    if (!found.word)
        return found;
    const char *after = name + length;
    word.word = found.word;
    word.name = QByteArrayView(name, length);
    word.hasParameter = RtfLexis::readNumber(after, end, word.parameter);
    if (after < end && *after == ' ')
        ++after;
    p = after;
    return found;
}

bool RtfTokenizer::decodeText(RtfToken &token, const char *&p) const
{
    const char *const end = m_input.data() + m_input.size();
    // The scan reads up to this many bytes ahead without a test; the last
    // few bytes of a file go the reader's own path.
    constexpr qsizetype Margin = 16;
    if (end - p < Margin)
        return false;
    const char *const safeEnd = end - Margin;
    char16_t *const first = m_decoded->out;
    char16_t *out = first;
    char16_t *const outEnd = first + m_decoded->room;
    const int unicodeSkip = m_decoded->unicodeSkip;
    const char16_t *const singleBytes = m_decoded->singleBytes;
    qsizetype wordCount = 0;
    bool breaks = false;
    bool read = false; // a token's worth, which a reader counts as one
    // Whether ASCII came before each of the last eight pieces of text.
    unsigned recentAscii = 0xFF;
    while (p <= safeEnd && out < outEnd) {
        // Where words and escapes mix, which comes next no branch predicts:
        // whatever comes is widened, and only its ASCII counts. Where only
        // escapes came of late, a test lets the next start without waiting
        // for that.
        qsizetype ascii = 0;
        if (recentAscii != 0 || !ByteClass::is(*p, ByteClass::TextEnd | ByteClass::NonAscii))
            ascii = RtfLexis::widenAscii(p, end, out, outEnd - out);
        recentAscii = (recentAscii << 1 | unsigned(ascii != 0)) & 0xFF;
        out += ascii;
        p += ascii;
        read |= ascii != 0;
        if (p > safeEnd || out == outEnd)
            break;
        const char c = *p;
        // Backslashes first: nearly every byte that ends ASCII is one.
        if (c == '\\') {
            const char symbol = p[1];
            if (symbol == '\'') {
                if (singleBytes) {
                    const std::uint16_t high = ByteClass::of(p[2]);
                    const std::uint16_t low = ByteClass::of(p[3]);
                    const char16_t unit = high & low & ByteClass::Hex
                        ? singleBytes[(high & ByteClass::HexValue) << 4 | (low & ByteClass::HexValue)]
                        : 0;
                    if (unit != 0) {
                        *out++ = unit;
                        p += 4;
                        read = true;
                        continue;
                    }
                } else if (p[4] == '\\' && p[5] == '\'') {
                    // Most Chinese comes as two escapes, \'hh\'hh.
                    const std::uint16_t digits[4] = {ByteClass::of(p[2]), ByteClass::of(p[3]), ByteClass::of(p[6]),
                                                     ByteClass::of(p[7])};
                    if (digits[0] & digits[1] & digits[2] & digits[3] & ByteClass::Hex) {
                        const int lead = (digits[0] & ByteClass::HexValue) << 4 | (digits[1] & ByteClass::HexValue);
                        const int trail = (digits[2] & ByteClass::HexValue) << 4 | (digits[3] & ByteClass::HexValue);
                        const char16_t pair = lead >= 0x80 ? CodePage::gbkPair(uchar(lead), uchar(trail)) : 0;
                        if (pair != 0) {
                            *out++ = pair;
                            p += 8;
                            read = true;
                            continue;
                        }
                    }
                }
            } else if (symbol == 'u' && !RtfLexis::isLetter(p[2])) {
                // \uN, a signed 16-bit unit, as the reader's own path reads it.
                const char *after = p + 2;
                int value = 0;
                if (!RtfLexis::readNumber(after, end, value))
                    break;
                if (after < end && *after == ' ')
                    ++after;
                const char16_t unit = RtfLexis::unicodeUnit(value);
                // Between these no character breaks a line or is half of
                // a pair: most of the letters \uN brings, all of Chinese.
                if (unit >= 0x2030 && unit < 0xD800) {
                    *out++ = unit;
                } else {
                    if (QChar::isSurrogate(unit) || unit == ParagraphBreak)
                        break;
                    if (unit != 0) {
                        *out++ = unit;
                        breaks |= breaksLine(unit);
                    }
                }
                // Mostly one byte of text.
                if (unicodeSkip == 1 && after < end && !ByteClass::is(*after, ByteClass::TextEnd))
                    p = after + 1;
                else
                    p = skipUnitsFrom(after, unicodeSkip);
                read = true;
                continue;
            } else {
#if ZENDRILO_FAST_SCAN
                // Words that change the format come every few dozen
                // characters; the plain twin leaves them to the reader's
                // full dispatch.
                if (RtfLexis::isLetter(symbol)) {
                    if (wordCount == m_decoded->wordRoom)
                        break;
                    TextWord &word = m_decoded->words[wordCount];
                    using InText = RtfControlWords::InText;
                    const RtfControlWords::TextWord found = readWordInText(word, p);
                    if (!found.word)
                        break;
                    read = true;
                    if (found.role == InText::Character) {
                        *out++ = found.word->character;
                        breaks |= breaksLine(found.word->character);
                        continue;
                    }
                    word.at = out - first;
                    word.lineBreaks = std::exchange(breaks, false);
                    ++wordCount;
                    // A font whose text reads otherwise ends the scan; so
                    // does any number the set has no bit for.
                    const bool keepsFont = !word.hasParameter
                        || (unsigned(word.parameter) < 64 && (m_decoded->fonts >> word.parameter & 1));
                    if (found.role == InText::Ends || (found.role == InText::Font && !keepsFont))
                        break;
                    continue;
                }
#endif
                const int unit = RtfLexis::symbolCharacter(symbol);
                if (unit < 0)
                    break;
                if (unit != 0)
                    *out++ = char16_t(unit);
                p += 2;
                read = true;
                continue;
            }
        } else if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
            continue;
        } else if (c == '{' || c == '}') {
            break;
        }
        // A byte of text, raw or escaped, and the pair it may start.
        const char *after = p;
        const int byte = readTextByte(after, end);
        if (byte < 0)
            break;
        if (byte < 0x80) {
            *out++ = char16_t(byte);
            breaks |= byte == '\r' || byte == '\n';
        } else if (singleBytes) {
            const char16_t unit = singleBytes[byte];
            if (unit == 0)
                break;
            *out++ = unit;
        } else {
            const int trail = readTextByte(after, end);
            const char16_t pair = trail < 0 ? 0 : CodePage::gbkPair(uchar(byte), uchar(trail));
            if (pair == 0)
                break;
            *out++ = pair;
        }
        p = after;
        read = true;
    }
    return finishDecoded(token, out - first, wordCount, breaks, read);
}

bool RtfTokenizer::finishDecoded(RtfToken &token, qsizetype written, qsizetype words, bool breaks, bool read) const
{
    if (!read)
        return false;
    Q_ASSERT(std::find(m_decoded->out, m_decoded->out + written, u'\0') == m_decoded->out + written);
    Q_ASSERT(words <= m_decoded->wordRoom);
    token.kind = RtfToken::Kind::Units;
    token.units = written;
    token.words = words;
    token.lineBreaks = breaks;
    return true;
}
