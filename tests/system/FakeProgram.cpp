// Stands in for the program at logon: it takes the logon option as the
// program does, then records how it was started, so the test can tell that
// exactly this file ran, once, in the right directory, and whether its
// autostart entry was already gone by then.
#include "system/LogonStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char *argv[])
{
    const char *log = std::getenv("FAKE_PROGRAM_LOG");
    const char *entry = std::getenv("FAKE_PROGRAM_ENTRY");
    if (!log || !entry)
        return 2;
    const std::string option = "--" + LogonStart::option().toStdString() + '=';
    if (argc == 2 && std::strncmp(argv[1], option.c_str(), option.size()) == 0) {
        if (const Failure failure = LogonStart::resume(QString::fromLatin1(argv[1] + option.size())).failure) {
            std::fprintf(stderr, "%s\n", qPrintable(*failure));
            return 3;
        }
    }
    // Written whole, then renamed, so that a reader never sees half a record.
    const std::string partial = std::string(log) + ".partial";
    std::ofstream out(partial, std::ios::binary);
    // Fields end in NUL: the paths under test may hold newlines.
    out << argc << '\0' << argv[0] << '\0' << std::filesystem::current_path().string() << '\0'
        << (std::filesystem::exists(entry) ? "entry present" : "entry gone") << '\0';
    out.close();
    return out && std::rename(partial.c_str(), log) == 0 ? 0 : 1;
}
