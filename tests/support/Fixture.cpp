#include "Fixture.h"

#include "app/SnippetLoading.h"
#include "catalogue/EffectCatalogue.h"
#include "codeview/CodeView.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool Fixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        qWarning("cannot write the fixture %s", qPrintable(path));
        return false;
    }
    return true;
}

QString Fixture::loadFailure(CodeView &view, const QString &path)
{
    return showSnippetFile(view, path).value_or(QString());
}

bool Fixture::writeSnippets()
{
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        if (!writeFile(QString::fromUtf8(effect.snippetFile),
                       *CodePage::encode(QString::fromUtf8(effect.title), CodePage::Gbk) + "\r\nentry "
                           + QByteArray::number(effect.number) + "\r\n"))
            return false;
    }
    return true;
}

bool Fixture::writeExplanations()
{
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        if (!writeFile(QString::fromUtf8(effect.explanationFile),
                       "explanation " + QByteArray::number(effect.number) + "\r\n"))
            return false;
    }
    return true;
}
