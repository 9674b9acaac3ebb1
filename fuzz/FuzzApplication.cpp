#include "FuzzApplication.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

QString startFuzzApplication(char *program, const QString &fileName)
{
    // Qt takes its own options out of the arguments; libFuzzer's must stay.
    static int qtArgc = 1;
    static char *qtArgv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the toolkit's own globals may be gone first.
    new QApplication(qtArgc, qtArgv);
    static QTemporaryDir *const dir = new QTemporaryDir;
    if (!dir->isValid())
        std::abort();
    return dir->filePath(fileName);
}
