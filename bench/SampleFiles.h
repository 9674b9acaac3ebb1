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
    };

    const Sample &sample(Kind kind, qsizetype size);
    QString path(Kind kind, qsizetype size);

private:
    QTemporaryDir dir_;
    std::map<std::pair<Kind, qsizetype>, Sample> samples_;
};
