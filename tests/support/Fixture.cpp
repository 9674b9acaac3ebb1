#include "Fixture.h"

#include "catalogue/EffectCatalogue.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

void Fixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the fixture " + path.toStdString());
}

void Fixture::writeSnippets()
{
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        writeFile(QString::fromUtf8(effect.snippetFile),
                  *CodePage::encode(QString::fromUtf8(effect.title), CodePage::Gbk) + "\r\nentry "
                      + QByteArray::number(effect.number) + "\r\n");
    }
}

void Fixture::writeExplanations()
{
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        writeFile(QString::fromUtf8(effect.explanationFile),
                  "explanation " + QByteArray::number(effect.number) + "\r\n");
    }
}
