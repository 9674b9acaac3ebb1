#pragma once

#include <QApplication>
#include <QTest>

// Runs a test under a full application object, as the program runs.
#define ZENDRILO_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
