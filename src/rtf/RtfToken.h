#pragma once

#include <QByteArrayView>

// One lexical piece of rich text. Views point into the tokenizer's input.
struct RtfToken
{
    enum class Kind {
        End,
        GroupOpen,
        GroupClose,
        ControlWord,   // data: the letters; parameter when hasParameter
        ControlSymbol, // data: the one character after the backslash
        Text,          // data: raw bytes, CR, LF and NUL already left out
        Byte,          // byte: the value of a \'hh escape
        Binary,        // data: the raw bytes of \binN
    };

    Kind kind = Kind::End;
    QByteArrayView data;
    int parameter = 0;
    bool hasParameter = false;
    unsigned char byte = 0;
};
