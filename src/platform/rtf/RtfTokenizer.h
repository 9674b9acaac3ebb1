#pragma once

#include "platform/rtf/RtfToken.h"

#include <QByteArrayView>

// Splits rich-text bytes into tokens. Never reads past the input and never
// fails: a broken escape is dropped and reading goes on after it.
class RtfTokenizer
{
public:
    static constexpr int MaxWordLength = 32;

    explicit RtfTokenizer(QByteArrayView input);

    // Kind::End once the input is used up, and on every call after that.
    RtfToken next();

private:
    bool readControl(RtfToken &token);
    void readParameter(RtfToken &token);
    void readBinary(RtfToken &token);

    QByteArrayView input_;
    qsizetype pos_ = 0;
};
