#pragma once

#include "Hanzi.h"

#include <QByteArrayView>
#include <random>

// Text like our data files, half ASCII words and half Chinese characters,
// the same on every run.
class RandomText
{
public:
    // An ASCII word with the space or punctuation after it, or one character.
    struct Piece
    {
        QByteArrayView ascii;
        const Hanzi::Character *hanzi = nullptr;
    };

    Piece next();
    int between(int low, int high);

private:
    std::mt19937 engine_{936};
};
