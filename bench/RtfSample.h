#pragma once

#include "Sample.h"

#include <QtGlobal>

// Rich text as a word processor writes it for Chinese: paragraphs of a few
// hundred characters, a change of bold, italic, colour or font every 60
// characters on average, Chinese as \'hh pairs under \ansicpg936 and as
// \uN with a one-byte fallback.
class RtfSample
{
public:
    static Sample generate(qsizetype size);
};
