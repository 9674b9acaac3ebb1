/*
 * Gathers text bytes over several calls and decodes them by code page. collect appends and marks
 * the last place where the bytes can be cut; decodeComplete decodes up to it and keeps the tail,
 * while decodeAll takes the tail too. decodeGbkPairs uses none of this state.
 */
#include "rtf/RtfTextDecoder.h"

#include "text/ByteClass.h"
#include "text/CodePage.h"

namespace {

// No code page has a byte below '0' inside a character, so a text can be
// decoded in parts cut after such a byte.
bool endsCharacter(char c)
{
    return ByteClass::is(c, ByteClass::EndsCharacter);
}

} // namespace

bool RtfTextDecoder::collect(QByteArrayView bytes)
{
    const size_t collected = m_bytes.size();
    m_bytes.append(bytes.data(), size_t(bytes.size()));
    // Only the new bytes are searched, from the back: 5 held and 4 new, the second a space, give
    // 7. Without a cut among them the earlier one stands.
    for (size_t end = m_bytes.size(); end > collected; --end) {
        if (endsCharacter(m_bytes[end - 1])) {
            m_complete = end;
            break;
        }
    }
    return m_bytes.size() >= DecodeAt && m_complete > 0;
}

QStringView RtfTextDecoder::decodeAll(int codePage)
{
    return decode(m_bytes.size(), codePage);
}

QStringView RtfTextDecoder::decodeComplete(int codePage)
{
    return decode(m_complete, codePage);
}

QStringView RtfTextDecoder::decode(size_t count, int codePage)
{
    Q_ASSERT(count <= m_bytes.size());
    m_decoded.clear();
    CodePage::decode(QByteArrayView(m_bytes.data(), qsizetype(count)), codePage, m_decoded);
    if (count == m_bytes.size())
        m_bytes.clear();
    else
        m_bytes.erase(0, count);
    // Bytes still held came after the last cut, so they contain none.
    m_complete = 0;
    return m_decoded;
}

qsizetype RtfTextDecoder::decodeGbkPairs(QByteArrayView bytes, char16_t *out, qsizetype &read, bool &lineBreaks)
{
    qsizetype written = 0;
    qsizetype i = 0;
    bool breaks = false;
    const char *const data = bytes.data();
    const qsizetype size = bytes.size();
    while (i < size) {
        const unsigned char c = uchar(data[i]);
        if (c < 0x80) {
            breaks |= ByteClass::is(char(c), ByteClass::LineBreak);
            out[written++] = c;
            ++i;
            continue;
        }
        // A lead byte at the very end stops the loop too: 'a', one pair and a lone lead give 2
        // units, with 3 bytes read.
        const char16_t pair = i + 1 < size ? CodePage::gbkPair(c, uchar(data[i + 1])) : 0;
        if (pair == 0)
            break;
        out[written++] = pair;
        i += 2;
    }
    read = i;
    lineBreaks = breaks;
    return written;
}
