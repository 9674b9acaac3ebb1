#pragma once

#include <QByteArray>

class RandomText;

// The character format in force while rich text is written, and the control
// word that changes one part of it.
class RtfFormatSwitch
{
public:
    QByteArray change(RandomText &random);

private:
    bool bold_ = false;
    bool italic_ = false;
    int colour_ = 1;
    int font_ = 0;
};
