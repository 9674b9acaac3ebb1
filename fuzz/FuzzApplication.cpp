#include "FuzzApplication.h"

#include <QApplication>
#include <QTextEdit>
#include <cstdlib>

namespace {

QApplication *application = nullptr;

// Run by the exit() that ends libFuzzer's run, before the leak check: the
// toolkit releases its font caches, fontconfig's patterns with them, only
// with the application.
void destroyFuzzApplication()
{
    delete application;
}

} // namespace

void startFuzzApplication(char *program)
{
    // Qt takes its own options out of the arguments; libFuzzer's must stay.
    static int qtArgc = 1;
    static char *qtArgv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(qtArgc, qtArgv);
    // Exit handlers run in reverse order of their making, and the toolkit's
    // font globals register theirs on first use: text laid out now makes
    // them outlive the application, which needs them to free its fonts.
    {
        QTextEdit text;
        text.setPlainText(QStringLiteral("x \u4e2d \u0627"));
        text.show();
        (void)text.viewport()->grab();
    }
    std::atexit(destroyFuzzApplication);
}
