#include "GbkSample.h"

#include "RandomText.h"

Sample GbkSample::generate(qsizetype size)
{
    RandomText random;
    Sample sample;
    sample.bytes.reserve(size + 256);
    while (sample.bytes.size() < size) {
        int lineLeft = random.between(10, 120);
        while (lineLeft > 0) {
            const RandomText::Piece piece = random.next();
            if (piece.hanzi) {
                sample.bytes += char(piece.hanzi->lead);
                sample.bytes += char(piece.hanzi->trail);
                sample.text += QChar(piece.hanzi->unicode);
                --lineLeft;
            } else {
                sample.bytes += piece.ascii;
                sample.text += QLatin1String(piece.ascii);
                lineLeft -= int(piece.ascii.size());
            }
        }
        sample.bytes += "\r\n";
        sample.text += u'\n';
    }
    return sample;
}
