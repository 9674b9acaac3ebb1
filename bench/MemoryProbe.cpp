// Loads one data file into a shown view, in a process of its own, and prints
// what the load costs in memory beyond what the program and the toolkit
// take anyway: once the file is shown, and once the view has been scrolled
// to the end and has settled, then the address space at its peak (which
// includes the warm-up's, far smaller). Sizes in bytes, times in milliseconds, as
// key=value pairs.
//
//   zendrilo_memory_probe FILE [explanation]
//
// With "explanation", in the explanation dialog's view, which puts the
// formats into its document.

#include "ProcessMemory.h"

#include "codeview/CodeView.h"
#include "document/FileReading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTextCursor>
#include <QThreadPool>
#include <cstdio>
#include <malloc.h>

namespace {

qint64 residentBefore = 0;
qint64 mappedBefore = 0;

// As the program loads a file, reading included: its bytes are part of the
// peak.
void load(CodeView &view, const QString &path)
{
    FileRead file = readSnippetFile(path);
    if (file.failure)
        qFatal("%s", qPrintable(*file.failure));
    view.showSnippet(std::move(file.bytes));
    view.viewport()->repaint();
}

// Fonts, converters and the layout machinery come up on the first loads of
// each kind; they are no cost of the file measured.
void warmUp(CodeView &view)
{
    const QByteArray rich("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                          "{\\b \\'d7\\'d4}\\uc1\\u21160?\\par next}");
    const QByteArray plain("\xd7\xd4\xb6\xaf\r\n<meta>\r\n");
    // Scroll bars, which any longer file shows, bring their own caches.
    const QByteArray scrolling = QByteArray(300, 'x') + QByteArray(300, '\n');
    for (const QByteArray &bytes : {rich, plain, scrolling}) {
        view.showSnippet(bytes);
        view.viewport()->repaint();
    }
}

// The toolkit spreads some painting over the threads of its pool, which it
// starts as a paint needs them, each with a stack of its own: how many a
// load starts varies from run to run. All of them come up before the
// baseline, and stay.
void startPoolThreads()
{
    QThreadPool *const pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    static QSemaphore started, released, finished;
    for (int i = 0; i < threads; ++i) {
        pool->start([] {
            started.release();
            released.acquire();
            finished.release();
        });
    }
    started.acquire(threads);
    released.release(threads);
    finished.acquire(threads);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit paints scroll bars, which any longer file shows, on
    // threads that come and go with the drawing, each of which would get a
    // heap arena reserving 128 MiB of address space, whatever the file.
    mallopt(M_ARENA_MAX, 1);
    QApplication application(argc, argv);
    const bool explanation = argc == 3 && qstrcmp(argv[2], "explanation") == 0;
    if (argc != 2 && !explanation) {
        std::fprintf(stderr, "usage: %s FILE [explanation]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);

    // The sizes the main window and the explanation dialog give them.
    CodeView view(explanation ? CodeView::Editable : CodeView::ReadOnly);
    view.resize(explanation ? QSize(377, 177) : QSize(529, 233));
    view.show();
    QCoreApplication::processEvents();
    startPoolThreads();
    warmUp(view);
    QCoreApplication::processEvents();
    malloc_trim(0);
    residentBefore = ProcessMemory::resident();
    mappedBefore = ProcessMemory::mapped();
    ProcessMemory::resetPeak();

    QElapsedTimer timer;
    timer.start();
    load(view, path);
    std::printf("file=%lld shown_rss=%lld shown_peak=%lld load_ms=%lld\n", QFile(path).size(),
                ProcessMemory::resident() - residentBefore, ProcessMemory::peakResident() - residentBefore,
                timer.restart());
    std::fflush(stdout);

    // The view lays out what it shows; the end is the farthest a user can
    // scroll.
    view.moveCursor(QTextCursor::End);
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    std::printf("settled_rss=%lld peak=%lld peak_mapped=%lld settle_ms=%lld\n",
                ProcessMemory::resident() - residentBefore, ProcessMemory::peakResident() - residentBefore,
                ProcessMemory::peakMapped() - mappedBefore, timer.elapsed());
    return 0;
}
