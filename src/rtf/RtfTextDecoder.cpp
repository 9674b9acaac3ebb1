#include "rtf/RtfTextDecoder.h"

#include "text/ByteClass.h"
#include "text/CodePage.h"

#include <QtEndian>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// No code page has a byte below '0' inside a character, so a text can be
// decoded in parts cut after such a byte.
bool endsCharacter(char c)
{
    return ByteClass::is(c, ByteClass::EndsCharacter);
}

constexpr quint64 lowBits = 0x0101010101010101u;
constexpr quint64 highBits = 0x8080808080808080u;

// The high bit of each byte of `word` that is `byte`, exact up to the
// first such byte.
quint64 bytesEqual(quint64 word, char byte)
{
    const quint64 x = word ^ (lowBits * quint64(uchar(byte)));
    return (x - lowBits) & ~x & highBits;
}

// Eight ASCII bytes as eight units.
void widen(const char *ascii, char16_t *out)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(ascii));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
    for (int k = 0; k < 8; ++k)
        out[k] = char16_t(uchar(ascii[k]));
#endif
}

} // namespace

bool RtfTextDecoder::collect(QByteArrayView bytes)
{
    const size_t collected = m_bytes.size();
    m_bytes.append(bytes.data(), size_t(bytes.size()));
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
    m_complete = 0;
    return m_decoded;
}

qsizetype RtfTextDecoder::decodeGbkPairsPlain(QByteArrayView bytes, char16_t *out, qsizetype &read, bool &lineBreaks)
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

qsizetype RtfTextDecoder::decodeGbkPairs(QByteArrayView bytes, char16_t *out, qsizetype &read, bool &lineBreaks)
{
#if ZENDRILO_FAST_SCAN
    return decodeGbkPairsWide(bytes, out, read, lineBreaks);
#else
    return decodeGbkPairsPlain(bytes, out, read, lineBreaks);
#endif
}

qsizetype RtfTextDecoder::decodeGbkPairsWide(QByteArrayView bytes, char16_t *out, qsizetype &read, bool &lineBreaks)
{
    qsizetype written = 0;
    qsizetype i = 0;
    quint64 breaks = 0;
    const char *const data = bytes.data();
    const qsizetype size = bytes.size();
    while (i < size) {
        unsigned char c = uchar(data[i]);
        if (size - i >= 8) {
            // The ASCII before the next pair, eight bytes at a time with no
            // branch per byte: text switches between the two at random.
            const quint64 word = qFromLittleEndian<quint64>(data + i);
            const quint64 high = word & highBits;
            const int ascii = high ? __builtin_ctzll(high) / 8 : 8;
            const quint64 prefix = ascii == 8 ? highBits : highBits & ((quint64(1) << (8 * ascii)) - 1);
            breaks |= (bytesEqual(word, '\r') | bytesEqual(word, '\n')) & prefix;
            widen(data + i, out + written);
            written += ascii;
            i += ascii;
            if (ascii == 8)
                continue;
            c = uchar(data[i]);
        } else if (c < 0x80) {
            breaks |= unsigned(c == '\r') | unsigned(c == '\n');
            out[written++] = c;
            ++i;
            continue;
        }
        const char16_t pair = i + 1 < size ? CodePage::gbkPair(c, uchar(data[i + 1])) : 0;
        if (pair == 0)
            break;
        out[written++] = pair;
        i += 2;
    }
    read = i;
    lineBreaks = breaks != 0;
    return written;
}
