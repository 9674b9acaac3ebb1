#pragma once

#include "platform/Application.h"

#include <QTest>

// Runs a test under the program's own application object, so failures in
// handlers reach the error box exactly as they do for the user.
#define ZENDRILO_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Application application(argc, argv);                                                       \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
