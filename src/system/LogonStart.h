#pragma once

#include "system/Result.h"

#include <QString>

// Starts the program once more at the user's next logon, then forgets it.
class LogonStart
{
public:
    // Registers the executable under the given name, replacing an earlier
    // registration of that name. The program will start in the working
    // directory given. Fails with "Failed to set data for 'NAME'" when the
    // registration cannot be written.
    [[nodiscard]] static Failure registerOnce(const QString &name, const QString &executable,
                             const QString &workingDirectory);
};
