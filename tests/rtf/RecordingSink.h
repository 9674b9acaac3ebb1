#pragma once

#include "rtf/RtfCharacterFormat.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfSink.h"

#include <QString>
#include <QStringList>

// What a reader gives its sink, one entry per run of one format and per
// paragraph end, so that readers that cut the text differently compare.
class RecordingSink final : public RtfSink
{
public:
    QStringList entries;
    static inline const QString UntoldSeparators = QStringLiteral("line separators the reader did not tell of");

    void addText(QStringView text, const RtfCharacterFormat &format, bool lineSeparators) override
    {
        const QString look = describe(format);
        if (look != look_) {
            entries << look;
            look_ = look;
        }
        entries.back() += text;
        if (!lineSeparators && text.contains(QChar::LineSeparator))
            entries << UntoldSeparators;
    }

    void endParagraph(Qt::Alignment alignment) override
    {
        entries << QStringLiteral("paragraph %1").arg(int(alignment));
        look_.clear();
    }

    void finish(Qt::Alignment alignment) override
    {
        entries << QStringLiteral("end %1").arg(int(alignment));
    }

private:
    static QString describe(const RtfCharacterFormat &f)
    {
        return QStringLiteral("[%1 %2 %3 %4%5%6%7 %8 %9] ")
                .arg(f.family ? *f.family : QString())
                .arg(int(f.fixedPitch))
                .arg(f.halfPoints)
                .arg(int(f.bold))
                .arg(int(f.italic))
                .arg(int(f.underline))
                .arg(int(f.strike))
                .arg(f.foreground, 0, 16)
                .arg(f.background, 0, 16);
    }

    QString look_;
};

// The text as a document would hold it, with paragraph breaks as '\n';
// line breaks (U+2028) and no-break spaces stay as they are.
class TextSink final : public RtfSink
{
public:
    QString text;

    void addText(QStringView piece, const RtfCharacterFormat &, bool lineSeparators) override
    {
        text += piece;
        if (!lineSeparators && piece.contains(QChar::LineSeparator))
            text += QStringLiteral("<line separators the reader did not tell of>");
    }
    void endParagraph(Qt::Alignment) override { text += u'\n'; }
    void finish(Qt::Alignment) override {}
};

inline QString readText(QByteArrayView rtf)
{
    TextSink sink;
    RtfReader(sink).read(rtf);
    return sink.text;
}

// The sink's entries after reading `rtf`.
inline QStringList recorded(QByteArrayView rtf, RtfReader::Path path = RtfReader::Path::Scan)
{
    RecordingSink sink;
    RtfReader(sink, path).read(rtf);
    return sink.entries;
}
