#include "text/PlainText.h"

#include "text/ByteClass.h"
#include "text/CodePage.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char bom[] = {0xEF, 0xBB, 0xBF};

// The length of the well-formed sequence at `in` whose first byte is not
// ASCII, or 0.
size_t sequenceLength(const unsigned char *in, const unsigned char *end)
{
    const unsigned char lead = in[0];
    // The second byte's range narrows for some lead bytes; that is what
    // rules out overlong forms, surrogates and characters past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (size_t(end - in) < length || in[1] < low || in[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (in[i] < 0x80 || in[i] > 0xBF)
            return 0;
    }
    return length;
}

// As a decoder of the whole file reads UTF-8 past its first mark: a mark at
// the start of `bytes` stays a character, where QString::fromUtf8 would
// drop it, and so does one where a piece starts.
QString fromUtf8KeepingMarks(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

bool PlainText::hasUtf8Bom(QByteArrayView bytes)
{
    return bytes.size() >= 3 && memcmp(bytes.data(), bom, sizeof bom) == 0;
}

bool PlainText::isUtf8(QByteArrayView bytes)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = in + bytes.size();
    bool nonAscii = false;
    while (in < end) {
        if (!ByteClass::is(char(*in), ByteClass::NonAscii)) {
            ++in;
            continue;
        }
        const size_t length = sequenceLength(in, end);
        if (length == 0)
            return false;
        nonAscii = true;
        in += length;
    }
    return nonAscii;
}

QString PlainText::decode(QByteArrayView bytes)
{
    if (hasUtf8Bom(bytes))
        return fromUtf8KeepingMarks(bytes.sliced(sizeof bom));
    if (isUtf8(bytes))
        return fromUtf8KeepingMarks(bytes);
    return CodePage::decode(bytes, CodePage::Gbk);
}

namespace {

// How far past its size a piece of code page 936 looks for a byte that
// ends a character whatever came before.
constexpr qsizetype GbkReach = 256;

// From `at` on, the first place where a piece of code page 936 that starts
// at `from` may end: after a byte that no pair ends with (below 0x40, 0x7F,
// 0xFF) or after an ASCII byte that follows one, which no lead byte does;
// never after a CR, which LF may follow. Text without such bytes is walked
// a pair at a time from the piece's start, as the decoder walks it.
qsizetype gbkCut(QByteArrayView bytes, qsizetype from, qsizetype at)
{
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const qsizetype reach = std::min(at + GbkReach, bytes.size());
    for (qsizetype i = at; i < reach; ++i) {
        const unsigned char byte = byteAt(i);
        const bool alone =
            ByteClass::is(char(byte), ByteClass::GbkAlone) || (byte < 0x80 && i > 0 && byteAt(i - 1) < 0x80);
        if (alone && byte != '\r')
            return i + 1;
    }
    if (reach == bytes.size())
        return bytes.size();
    qsizetype i = from;
    while (i < at)
        i += i + 1 < bytes.size() && CodePage::gbkPair(byteAt(i), byteAt(i + 1)) ? 2 : 1;
    return i < bytes.size() && byteAt(i - 1) == '\r' && byteAt(i) == '\n' ? i + 1 : i;
}

bool isContinuation(char byte)
{
    return ByteClass::is(byte, ByteClass::Utf8Continuation);
}

// The same for UTF-8, where the decoder starts afresh whatever came before,
// in text well-formed or not: before a byte that is no continuation byte,
// or before one that three others come before, which no sequence takes;
// never between CR and LF.
qsizetype utf8Cut(QByteArrayView bytes, qsizetype at)
{
    for (; at < bytes.size(); ++at) {
        const bool starts = !isContinuation(bytes[at])
            || (at >= 3 && isContinuation(bytes[at - 1]) && isContinuation(bytes[at - 2])
                && isContinuation(bytes[at - 3]));
        if (starts && !(bytes[at] == '\n' && bytes[at - 1] == '\r'))
            return at;
    }
    return bytes.size();
}

} // namespace

void PlainText::decodeInPieces(QByteArrayView bytes, qsizetype pieceBytes,
                               const std::function<void(QString, bool)> &take)
{
    const bool bomFirst = hasUtf8Bom(bytes);
    if (bomFirst)
        bytes = bytes.sliced(sizeof bom);
    const bool utf8 = bomFirst || isUtf8(bytes);
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype at = std::min(start + std::max(pieceBytes, qsizetype(1)), bytes.size());
        const qsizetype end = utf8 ? utf8Cut(bytes, at) : gbkCut(bytes, start, at);
        const QByteArrayView piece = bytes.sliced(start, end - start);
        take(utf8 ? fromUtf8KeepingMarks(piece) : CodePage::decode(piece, CodePage::Gbk), end == bytes.size());
        start = end;
    }
}
