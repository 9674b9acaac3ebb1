// Stands in for the program at logon. It records how it was started, so the
// test can tell that exactly this file ran, once, in the right directory, and
// whether its autostart entry was already gone by then.
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char *argv[])
{
    const char *log = std::getenv("FAKE_PROGRAM_LOG");
    const char *entry = std::getenv("FAKE_PROGRAM_ENTRY");
    if (!log || !entry)
        return 2;
    std::ofstream out(log, std::ios::app | std::ios::binary);
    // Fields end in NUL: the paths under test may hold newlines.
    out << argc << '\0' << argv[0] << '\0' << std::filesystem::current_path().string() << '\0'
        << (std::filesystem::exists(entry) ? "entry present" : "entry gone") << '\0';
    return out ? 0 : 1;
}
