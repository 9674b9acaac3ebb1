#pragma once

#include "Sample.h"

#include <QtGlobal>

// A plain-text data file in code page 936: lines of up to 120 characters,
// CR LF after each.
class GbkSample
{
public:
    static Sample generate(qsizetype size);
};
