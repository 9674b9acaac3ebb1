#include "system/StartDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isSameDirectory(const QString &a, const QString &b)
{
    // Merged /usr makes /bin and /usr/bin one directory.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString StartDirectory::chosen(const QString &current, const QString &executableDirectory,
                               const QString &installedExecutableDirectory,
                               const QString &installedDataDirectory)
{
    const QDir here(current);
    // Even a partial data set is the user's own choice.
    if (QFileInfo(here.filePath(QStringLiteral("classic"))).isDir()
        || QFileInfo(here.filePath(QStringLiteral("button"))).isDir())
        return {};
    if (!isSameDirectory(executableDirectory, installedExecutableDirectory)
        || !QFileInfo(installedDataDirectory).isDir())
        return {};
    return installedDataDirectory;
}
