#include "SampleFiles.h"

#include "GbkSample.h"
#include "RtfSample.h"

#include "text/CodePage.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// 16,384 characters cycling through 4,000 font families or sizes.
QByteArray manyFonts(bool families)
{
    QByteArray rtf("{\\rtf1{\\fonttbl");
    for (int font = 0; font < (families ? 4000 : 1); ++font)
        rtf += "{\\f" + QByteArray::number(font) + " Family " + QByteArray::number(font) + ";}";
    rtf += "}";
    for (int character = 0; character < 16384; ++character) {
        rtf += (families ? "{\\f" : "{\\fs") + QByteArray::number(character % 4000 + !families) + " x}";
    }
    return rtf + "}";
}

Sample generate(SampleFiles::Kind kind, qsizetype size, SampleFiles &files)
{
    switch (kind) {
    case SampleFiles::Kind::Rtf:
        return RtfSample::generate(size);
    case SampleFiles::Kind::Gbk:
        return GbkSample::generate(size);
    case SampleFiles::Kind::RtfTextAsGbk:
        break;
    case SampleFiles::Kind::RtfFontFamilies:
        return {manyFonts(true), QString(16384, u'x')};
    case SampleFiles::Kind::RtfFontSizes:
        return {manyFonts(false), QString(16384, u'x')};
    default:
        throw std::logic_error("a shape has no sample held in memory");
    }
    const QString &text = files.sample(SampleFiles::Kind::Rtf, size).text;
    return {CodePage::encode(text, CodePage::Gbk).value(), text};
}

struct Shape
{
    QByteArray head;
    QByteArray piece; // made of units, which are written whole
    QByteArray tail;
    qsizetype unit = 1;
};

Shape repeated(QByteArray head, QByteArrayView unit, QByteArray tail)
{
    return Shape{std::move(head), unit.toByteArray().repeated((1 << 20) / unit.size()), std::move(tail), unit.size()};
}

std::optional<Shape> shapeOf(SampleFiles::Kind kind)
{
    switch (kind) {
    case SampleFiles::Kind::OneLine:
        return Shape{{}, QByteArray(1 << 20, 'x'), {}};
    case SampleFiles::Kind::Nul:
        return Shape{{}, QByteArray(1 << 20, '\0'), {}};
    case SampleFiles::Kind::LineBreaks:
        return Shape{{}, QByteArray(1 << 20, '\n'), {}};
    case SampleFiles::Kind::RtfOneParagraph:
        return Shape{"{\\rtf1 ", QByteArray(1 << 20, 'x'), "}"};
    case SampleFiles::Kind::RtfDenseFormats:
        return repeated("{\\rtf1 ", "{\\b a}b", "}");
    case SampleFiles::Kind::RtfLineBreaks:
        return repeated("{\\rtf1 ", "\\line ", "}");
    case SampleFiles::Kind::LineSeparators:
        return repeated({}, "\xe2\x80\xa8", {});
    case SampleFiles::Kind::ParagraphSeparators:
        return repeated({}, "\xe2\x80\xa9", {});
    case SampleFiles::Kind::FrameMarks:
        return repeated({}, "\xef\xb7\x90", {});
    case SampleFiles::Kind::RtfAlternatingAlignment:
        return repeated("{\\rtf1 ", "\\qc x\\par\\qr x\\par ", "}");
    default:
        return std::nullopt;
    }
}

// The shape's pieces up to `size` bytes, one piece at a time.
bool writeShape(QFile &file, const Shape &shape, qsizetype size)
{
    const auto write = [&file](QByteArrayView bytes) { return file.write(bytes.data(), bytes.size()) == bytes.size(); };
    if (!write(shape.head))
        return false;
    qsizetype left = size - shape.head.size() - shape.tail.size();
    left -= left % shape.unit;
    for (; left > 0; left -= shape.piece.size()) {
        if (!write(QByteArrayView(shape.piece).first(std::min(left, shape.piece.size()))))
            return false;
    }
    return write(shape.tail);
}

bool isRichText(SampleFiles::Kind kind)
{
    using Kind = SampleFiles::Kind;
    return kind == Kind::Rtf || kind == Kind::RtfOneParagraph || kind == Kind::RtfDenseFormats
        || kind == Kind::RtfLineBreaks || kind == Kind::RtfAlternatingAlignment || kind == Kind::RtfFontFamilies
        || kind == Kind::RtfFontSizes;
}

} // namespace

const Sample &SampleFiles::sample(Kind kind, qsizetype size)
{
    const auto key = std::make_pair(kind, size);
    if (const auto found = samples_.find(key); found != samples_.end())
        return found->second;
    return samples_.emplace(key, generate(kind, size, *this)).first->second;
}

QString SampleFiles::path(Kind kind, qsizetype size)
{
    const QString path =
        dir_.filePath(QStringLiteral("%1-%2.%3").arg(int(kind)).arg(size).arg(isRichText(kind) ? u"hlp" : u"nls"));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    const std::optional<Shape> shape = shapeOf(kind);
    const bool written = !file.open(QIODevice::WriteOnly) ? false
            : shape ? writeShape(file, *shape, size)
                    : file.write(sample(kind, size).bytes) == sample(kind, size).bytes.size();
    if (!written)
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}
