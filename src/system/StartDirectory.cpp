#include "system/StartDirectory.h"

#include <QDir>
#include <QFileInfo>

QString StartDirectory::chosen(const QString &current, const QString &executableDirectory,
                               const QString &dataFromExecutable)
{
    const QDir here(current);
    // Even a partial data set is the user's own choice.
    if (QFileInfo(here.filePath(QStringLiteral("classic"))).isDir()
        || QFileInfo(here.filePath(QStringLiteral("button"))).isDir())
        return {};
    // Relative to the executable, so that an install to any prefix, or a
    // tree moved elsewhere as a whole, finds its own data.
    const QString data = QDir::cleanPath(QDir(executableDirectory).filePath(dataFromExecutable));
    return QFileInfo(data).isDir() ? data : QString();
}
