// Loads data files one after another into a shown read-only view, each
// while the process may map only HEADROOM bytes more than it maps before
// (with --data: may hold only HEADROOM bytes more of data), and prints one
// line per file: "loaded <characters copied>" or "refused <message>, view
// kept" (or "changed"). The copy comes after the limit is lifted: it is no
// part of the load. With --grow-to, the last file grows to SIZE bytes (NUL
// bytes) once its room is checked, before it is read, as a file being
// written grows.
//
//   limited_load [--data] [--grow-to SIZE] HEADROOM FILE...

#include "app/SnippetLoading.h"
#include "codeview/CodeView.h"
#include "document/FileReading.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>
#include <utility>

namespace {

qint64 usedBytes(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.size() > field.size() && line.at(field.size()) == ':')
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool data = argc > 1 && qstrcmp(argv[1], "--data") == 0;
    int first = data ? 2 : 1;
    qint64 growTo = -1;
    if (argc > first + 1 && qstrcmp(argv[first], "--grow-to") == 0) {
        growTo = QByteArray(argv[first + 1]).toLongLong();
        first += 2;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--data] [--grow-to SIZE] HEADROOM FILE...\n", argv[0]);
        return 2;
    }
    const int resource = data ? RLIMIT_DATA : RLIMIT_AS;
    const QByteArrayView field = data ? "VmData" : "VmSize";
    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.show();
    // The toolkit's fonts and caches come up before the limit is set.
    view.viewport()->repaint();
    QApplication::clipboard()->setText(QStringLiteral("warm-up"));

    const qint64 headroom = QByteArray(argv[first]).toLongLong();
    for (int i = first + 1; i < argc; ++i) {
        const QString before = view.toPlainText();
        const qint64 used = usedBytes(field);
        const rlimit limited {rlim_t(used + headroom), RLIM_INFINITY};
        if (used < 0 || ::setrlimit(resource, &limited) != 0)
            return 3;
        const QString path = QString::fromLocal8Bit(argv[i]);
        Failure failure;
        if (growTo < 0 || i + 1 < argc) {
            failure = showSnippetFile(view, path);
        } else {
            bool checked = false;
            FileRead file = readSnippetFile(path, [&](qint64 bytes) {
                const Failure room = MemoryRoom::checkRoomFor(bytes);
                if (!std::exchange(checked, true) && !QFile::resize(path, growTo))
                    std::abort();
                return room;
            });
            if (file.replacesShown)
                view.showSnippet(std::move(file.bytes));
            failure = file.failure;
        }
        // A view whose load broke off crashed at the next paint.
        view.viewport()->repaint();
        const rlimit lifted {RLIM_INFINITY, RLIM_INFINITY};
        if (::setrlimit(resource, &lifted) != 0)
            return 3;
        if (failure) {
            std::printf("refused %s, view %s\n", qPrintable(*failure),
                        view.toPlainText() == before ? "kept" : "changed");
        } else {
            view.selectAll();
            view.copyToClipboard();
            std::printf("loaded %lld\n", qint64(QApplication::clipboard()->text().size()));
        }
        std::fflush(stdout);
    }
    return 0;
}
