#pragma once

#include <QString>

// The program reads its effects relative to its current directory. Started
// from a terminal anywhere, the installed program finds them in its
// installed data directory instead.
namespace StartDirectory {

// The directory to change to, or empty to stay in current: the installed
// data directory, when current holds neither classic/ nor button/, the
// program runs from the installed executable directory and the data
// directory exists. A copy run from elsewhere, such as the build tree,
// always stays.
QString chosen(const QString &current, const QString &executableDirectory,
               const QString &installedExecutableDirectory, const QString &installedDataDirectory);

} // namespace StartDirectory
