#include "Fixture.h"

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
