#pragma once

#include "app/Application.h"

#include <QTest>

// Runs a test under the program's own application object, as the program
// runs.
#define ZENDRILO_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        Application application(argc, argv);                                                                           \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
