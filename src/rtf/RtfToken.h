#pragma once

#include <QByteArrayView>

// One lexical piece of rich text. Views point into the tokenizer's input or
// buffer and hold until the next call to the tokenizer.
struct RtfToken
{
    enum class Kind {
        End,
        GroupOpen,
        GroupClose,
        ControlWord,   // data: the letters; parameter when hasParameter
        ControlSymbol, // data: the one character after the backslash
        // data: the bytes of raw text and \'hh escapes, in order; CR, LF and
        // NUL left out
        Text,
        Binary, // data: the raw bytes of \binN
        // Text the tokenizer decoded itself (RtfTokenizer::decodeInto):
        // `units` of them in the reader's buffer, and `words` words among
        // them in its other buffer; lineBreaks when the units after the
        // last word may hold characters that break paragraphs or lines.
        Units,
    };

    Kind kind = Kind::End;
    QByteArrayView data;
    int parameter = 0;
    bool hasParameter = false;
    qsizetype units = 0;
    qsizetype words = 0;
    bool lineBreaks = false;
};
