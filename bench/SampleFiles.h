#pragma once

#include "Sample.h"

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <utility>

// The generated data files the benchmarks load, made on first use and
// removed at exit.
class SampleFiles
{
public:
    enum class Kind {
        Rtf,
        Gbk,
        RtfTextAsGbk, // the text the rich text yields, as a plain-text file
        // The shapes that cost a load the most memory per byte, written
        // straight to disk: only their size matters.
        OneLine,
        Nul,
        LineBreaks,
        RtfOneParagraph,
        RtfDenseFormats,         // a change of format at every character
        RtfLineBreaks,           // \\line alone
        LineSeparators,          // U+2028 alone, in UTF-8
        ParagraphSeparators,     // U+2029 alone, in UTF-8
        FrameMarks,              // U+FDD0 alone, in UTF-8
        RtfAlternatingAlignment, // paragraphs centred and right-aligned in turn
        // 16,384 characters in one paragraph, each in the next of 4,000
        // fonts; their size is their own.
        RtfFontFamilies,
        RtfFontSizes,
    };

    const Sample &sample(Kind kind, qsizetype size);
    QString path(Kind kind, qsizetype size);

private:
    QTemporaryDir dir_;
    std::map<std::pair<Kind, qsizetype>, Sample> samples_;
};
