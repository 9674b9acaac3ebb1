#include "RtfSample.h"

#include "RandomText.h"
#include "RtfFormatSwitch.h"

namespace {

constexpr char header[] =
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}{\\f1\\fswiss\\fcharset134 Microsoft YaHei;}"
        "{\\f2\\fmodern\\fcharset134 NSimSun;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue192;}\r\n"
        "\\viewkind4\\pard\\f0\\fs20 ";

void appendHanzi(Sample &sample, const Hanzi::Character &hanzi, bool escaped)
{
    if (escaped) {
        sample.bytes += "\\'" + QByteArray::number(hanzi.lead, 16) + "\\'" + QByteArray::number(hanzi.trail, 16);
    } else {
        // \uN is a signed 16-bit number.
        const int value = hanzi.unicode < 0x8000 ? hanzi.unicode : hanzi.unicode - 0x10000;
        sample.bytes += "\\u" + QByteArray::number(value) + '?';
    }
    sample.text += QChar(hanzi.unicode);
}

} // namespace

Sample RtfSample::generate(qsizetype size)
{
    RandomText random;
    RtfFormatSwitch formats;
    Sample sample;
    sample.bytes.reserve(size + 1024);
    sample.bytes += header;
    int runLeft = random.between(20, 100);
    while (sample.bytes.size() < size) {
        int paragraphLeft = random.between(200, 400);
        while (paragraphLeft > 0) {
            if (runLeft <= 0) {
                sample.bytes += formats.change(random);
                runLeft = random.between(20, 100);
            }
            const RandomText::Piece piece = random.next();
            int length = 1;
            if (piece.hanzi) {
                appendHanzi(sample, *piece.hanzi, random.between(0, 1) == 0);
            } else {
                sample.bytes += piece.ascii;
                sample.text += QLatin1String(piece.ascii);
                length = int(piece.ascii.size());
            }
            paragraphLeft -= length;
            runLeft -= length;
        }
        sample.bytes += "\\par\r\n";
        sample.text += u'\n';
    }
    sample.bytes += '}';
    return sample;
}
