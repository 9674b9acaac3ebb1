#include "Hanzi.h"

#include "text/CodePage.h"

#include <QByteArrayView>

const std::vector<Hanzi::Character> &Hanzi::all()
{
    static const std::vector<Character> characters = [] {
        std::vector<Character> result;
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            // The last row stops short of the others.
            const int lastTrail = lead == 0xD7 ? 0xF9 : 0xFE;
            for (int trail = 0xA1; trail <= lastTrail; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                const QString decoded = CodePage::decode(QByteArrayView(pair, 2), CodePage::Gbk);
                result.push_back({static_cast<unsigned char>(lead), static_cast<unsigned char>(trail),
                                  decoded.at(0).unicode()});
            }
        }
        return result;
    }();
    return characters;
}
