#pragma once

#include <vector>

// The common Chinese characters (GB2312 level 1) in GBK and in UTF-16.
class Hanzi
{
public:
    struct Character
    {
        unsigned char lead;
        unsigned char trail;
        char16_t unicode;
    };

    static const std::vector<Character> &all();
};
