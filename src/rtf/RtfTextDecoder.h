#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <string>

// The bytes of text collected until they decode whole, in the code page
// the reader gives, and the high surrogate of a \uN pair until its low one
// comes.
class RtfTextDecoder
{
public:
    // A long text is decoded as it comes, so that it is not held twice.
    static constexpr size_t DecodeAt = size_t(1) << 16;

    bool hasBytes() const { return !m_bytes.empty(); }
    // True when enough are collected to decode some of them now.
    bool collect(QByteArrayView bytes);
    // The collected bytes' text: all of them, or those up to the last
    // character's end. The view holds until the next call.
    QStringView decodeAll(int codePage);
    QStringView decodeComplete(int codePage);

    // Code page 936's ASCII and whole pairs, which make most Chinese rich
    // text, written to `out` (room for bytes.size() units); `read` tells
    // how far they go, the rest needs collecting, and `lineBreaks` whether
    // they hold CR or LF.
    static qsizetype decodeGbkPairs(QByteArrayView bytes, char16_t *out, qsizetype &read, bool &lineBreaks);

    // Kept across braces: some writers put each half of a pair in a group
    // of its own.
    bool hasHighSurrogate() const { return m_highSurrogate != 0; }
    void holdHighSurrogate(char16_t unit) { m_highSurrogate = unit; }
    // 0 when none waits.
    char16_t takeHighSurrogate()
    {
        const char16_t unit = m_highSurrogate;
        m_highSurrogate = 0;
        return unit;
    }

private:
    QStringView decode(size_t count, int codePage);

    std::string m_bytes;
    size_t m_complete = 0; // of them, those up to the last character's end
    std::u16string m_decoded;
    char16_t m_highSurrogate = 0;
};
