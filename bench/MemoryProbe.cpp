// Loads one data file into a shown view, in a process of its own, and prints
// what the load costs in memory beyond what the program and the toolkit
// take anyway: once the file is shown, and once the view has laid out the
// rest while idle or the time for that has run out. Sizes in bytes, times
// in milliseconds, as key=value pairs.
//
//   zendrilo_memory_probe FILE [SECONDS_FOR_THE_IDLE_LAYOUT]

#include "ProcessMemory.h"

#include "mainwindow/CodeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <thread>

namespace {

qint64 residentBefore = 0;
qint64 heapBefore = 0;

void load(CodeView &view, const QString &path)
{
    view.loadFromFile(path);
    view.viewport()->repaint();
}

// Fonts, converters and the layout machinery come up on the first loads of
// each kind; they are no cost of the file measured.
bool warmUp(CodeView &view)
{
    const QTemporaryDir dir;
    const QByteArray rich("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                          "{\\b \\'d7\\'d4}\\uc1\\u21160?\\par next}");
    const QByteArray plain("\xd7\xd4\xb6\xaf\r\n<meta>\r\n");
    for (const QByteArray &bytes : {rich, plain}) {
        QFile file(dir.filePath(QStringLiteral("warm-up")));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        load(view, file.fileName());
    }
    return true;
}

void printSettled(qint64 layoutTime, bool laidOut)
{
    std::printf("settled_rss=%lld settled_heap=%lld peak=%lld layout_ms=%lld laid_out=%d\n",
                ProcessMemory::resident() - residentBefore, ProcessMemory::heapInUse() - heapBefore,
                ProcessMemory::peakResident() - residentBefore, layoutTime, laidOut ? 1 : 0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [SECONDS_FOR_THE_IDLE_LAYOUT]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::chrono::seconds layoutBudget(argc == 3 ? std::atoi(argv[2]) : 120);

    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.show();
    QCoreApplication::processEvents();
    if (!warmUp(view))
        return 1;
    QCoreApplication::processEvents();
    malloc_trim(0);
    residentBefore = ProcessMemory::resident();
    heapBefore = ProcessMemory::heapInUse();
    ProcessMemory::resetPeak();

    QElapsedTimer timer;
    timer.start();
    load(view, path);
    std::printf("file=%lld shown_rss=%lld shown_heap=%lld shown_peak=%lld load_ms=%lld\n", QFile(path).size(),
                ProcessMemory::resident() - residentBefore, ProcessMemory::heapInUse() - heapBefore,
                ProcessMemory::peakResident() - residentBefore, timer.restart());
    std::fflush(stdout);

    // The toolkit's layout can stall inside one step for good, so a second
    // thread reports and ends the process when the time runs out.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, layoutBudget, [&] { return done; }))
            return;
        printSettled(timer.elapsed(), false);
        std::_Exit(0);
    });

    // The view lays the rest out in steps while idle, as in the program;
    // the last block comes last.
    const QTextBlock last = view.document()->lastBlock();
    while (last.layout()->lineCount() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    printSettled(timer.elapsed(), true);
    return 0;
}
