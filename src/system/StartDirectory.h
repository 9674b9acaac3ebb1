#pragma once

#include <QString>

// The program reads its effects relative to its current directory. Started
// from a terminal anywhere, the installed program finds them in its
// installed data directory instead.
namespace StartDirectory {

// The directory to change to, or empty to stay in current: the data
// directory at dataFromExecutable (as the install lays it out, such as
// "../share/zendrilo") from the executable's directory, when current holds
// neither classic/ nor button/ and that directory exists. A copy run from
// where no data lies beside it, such as the build tree, stays.
QString chosen(const QString &current, const QString &executableDirectory, const QString &dataFromExecutable);

} // namespace StartDirectory
