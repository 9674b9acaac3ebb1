#include "FuzzApplication.h"

#include <QApplication>

void startFuzzApplication(char *program)
{
    // Qt takes its own options out of the arguments; libFuzzer's must stay.
    static int qtArgc = 1;
    static char *qtArgv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the toolkit's own globals may be gone first.
    new QApplication(qtArgc, qtArgv);
}
