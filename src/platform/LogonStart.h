#pragma once

#include <QString>

// Starts the program once more at the user's next logon, then forgets it.
class LogonStart
{
public:
    // Registers the executable under the given name, replacing an earlier
    // registration of that name. The program will start in the working
    // directory given. Throws AppError "Failed to set data for 'NAME'" when
    // the registration cannot be written.
    static void registerOnce(const QString &name, const QString &executable,
                             const QString &workingDirectory);
};
