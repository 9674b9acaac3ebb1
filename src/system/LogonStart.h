#pragma once

#include "system/Result.h"

#include <QByteArray>
#include <QString>

// Starts the program once more at the user's next logon, then forgets it.
namespace LogonStart {

// The option the entry starts the program with; its value is what
// resume() takes.
QString option();

// Registers the executable under the given name, replacing an earlier
// registration of that name. The program will start in the working
// directory given. Both paths are the bytes the file system holds.
// Fails with "Failed to set data for 'NAME'" when the registration
// cannot be written, when the executable's path holds what not every
// desktop would read back unchanged, or when a file of the entry's name
// that is not our entry is in the way, and then writes nothing.
[[nodiscard]] Failure registerOnce(const QString &name, const QByteArray &executable,
                                   const QByteArray &workingDirectory);

// What resume() did: whether it entered the recorded directory, and
// what went wrong, for the log.
struct Resumption
{
    bool entered = false;
    Failure failure;
};

// Called at the start of a run the entry began: removes that entry, and
// nothing else, then enters the recorded working directory. When that
// is gone, the caller chooses where to start as on any other start.
[[nodiscard]] Resumption resume(const QString &value);

// The paths the running program would register; the executable is
// empty, which registerOnce refuses, when no program is there to start.
QByteArray runningExecutable();
QByteArray currentDirectory();

// The program to start for what /proc/self/exe reads: the path itself,
// or, after an upgrade, the file that replaced it; empty when that is no
// executable regular file.
QByteArray programAt(const QByteArray &executableLink);

} // namespace LogonStart
