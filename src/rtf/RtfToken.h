#pragma once

#include <QByteArrayView>

struct RtfControlWord;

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
        // `units` of them in the reader's buffer; lineBreaks when they may
        // hold characters that break paragraphs or lines; `word`, when set,
        // a word that came after them (data: its letters, parameter when
        // hasParameter), which changes only the format or stands for a
        // character (RtfControlWords::findInText).
        Units,
    };

    Kind kind = Kind::End;
    QByteArrayView data;
    int parameter = 0;
    bool hasParameter = false;
    qsizetype units = 0;
    bool lineBreaks = false;
    const RtfControlWord *word = nullptr;
};
