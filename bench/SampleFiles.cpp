#include "SampleFiles.h"

#include "GbkSample.h"
#include "RtfSample.h"

#include "text/CodePage.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

Sample generate(SampleFiles::Kind kind, qsizetype size, SampleFiles &files)
{
    switch (kind) {
    case SampleFiles::Kind::Rtf:
        return RtfSample::generate(size);
    case SampleFiles::Kind::Gbk:
        return GbkSample::generate(size);
    case SampleFiles::Kind::RtfTextAsGbk:
        break;
    default:
        throw std::logic_error("a shape has no sample held in memory");
    }
    const QString &text = files.sample(SampleFiles::Kind::Rtf, size).text;
    return {CodePage::encode(text, CodePage::Gbk).value(), text};
}

struct Shape
{
    QByteArray head;
    QByteArray piece;
    QByteArray tail;
};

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
    for (qsizetype left = size - shape.head.size() - shape.tail.size(); left > 0; left -= shape.piece.size()) {
        if (!write(QByteArrayView(shape.piece).first(std::min(left, shape.piece.size()))))
            return false;
    }
    return write(shape.tail);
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
    const QString path = dir_.filePath(QStringLiteral("%1-%2.%3")
                                               .arg(int(kind))
                                               .arg(size)
                                               .arg(kind == Kind::Rtf || kind == Kind::RtfOneParagraph ? u"hlp" : u"nls"));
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
