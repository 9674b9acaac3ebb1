#include "SampleFiles.h"

#include "GbkSample.h"
#include "RtfSample.h"

#include "text/CodePage.h"

#include <QFile>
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
    }
    const QString &text = files.sample(SampleFiles::Kind::Rtf, size).text;
    return {CodePage::encode(text, CodePage::Gbk).value(), text};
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
                                               .arg(kind == Kind::Rtf ? u"hlp" : u"nls"));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    const QByteArray &bytes = sample(kind, size).bytes;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}
