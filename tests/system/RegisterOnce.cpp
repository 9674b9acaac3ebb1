// Registers a logon start from its own process, so that a test can run it
// where the test cannot go itself: in a private mount namespace, or under a
// tracer that kills it at a chosen moment. Prints the failure, if any.
#include "system/LogonStart.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const Failure failure = LogonStart::registerOnce(QStringLiteral("MyApp"), argv[1], argv[2]);
    std::printf("%s", failure ? qPrintable(*failure) : "registered");
    return failure ? 1 : 0;
}
