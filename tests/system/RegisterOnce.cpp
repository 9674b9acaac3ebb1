// Registers a logon start from its own process, so that a test can run it
// where the test cannot go itself: in a private mount namespace, under a
// tracer that kills it at a chosen moment, or from a file that is replaced
// or removed while it runs. Prints the failure, if any.
//
//   logon_start_register EXECUTABLE WORKING_DIRECTORY
//   logon_start_register --upgraded|--removed WORKING_DIRECTORY
//
// The second form first does to its own file what dpkg does to the
// program's at an upgrade or a removal, then registers itself as the
// program does.
#include "system/LogonStart.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    QByteArray executable = argv[1];
    const bool upgraded = std::strcmp(argv[1], "--upgraded") == 0;
    if (upgraded || std::strcmp(argv[1], "--removed") == 0) {
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::path replacement = self;
        replacement += ".dpkg-new";
        std::error_code error;
        if (upgraded) {
            std::filesystem::copy_file(self, replacement, error);
            if (!error)
                std::filesystem::rename(replacement, self, error);
        } else {
            std::filesystem::remove(self, error);
        }
        if (error)
            return 2;
        executable = LogonStart::runningExecutable();
    }
    const Failure failure = LogonStart::registerOnce(QStringLiteral("MyApp"), executable, argv[2]);
    std::printf("%s", failure ? qPrintable(*failure) : "registered");
    return failure ? 1 : 0;
}
