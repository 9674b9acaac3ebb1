// Loads data files one after another into a shown read-only view, each
// while the process may map only HEADROOM bytes more than it maps before,
// and prints one line per file: "loaded <characters copied>" or "refused
// <message>, view kept" (or "changed"). The copy comes after the limit is
// lifted: it is no part of the load.
//
//   limited_load HEADROOM FILE...

#include "app/SnippetLoading.h"
#include "codeview/CodeView.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>

namespace {

qint64 mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s HEADROOM FILE...\n", argv[0]);
        return 2;
    }
    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.show();
    // The toolkit's fonts and caches come up before the limit is set.
    view.viewport()->repaint();
    QApplication::clipboard()->setText(QStringLiteral("warm-up"));

    const qint64 headroom = QByteArray(argv[1]).toLongLong();
    for (int i = 2; i < argc; ++i) {
        const QString before = view.toPlainText();
        const qint64 mapped = mappedBytes();
        const rlimit limited {rlim_t(mapped + headroom), RLIM_INFINITY};
        if (mapped < 0 || ::setrlimit(RLIMIT_AS, &limited) != 0)
            return 3;
        const Failure failure = showSnippetFile(view, QString::fromLocal8Bit(argv[i]));
        // A view whose load broke off crashed at the next paint.
        view.viewport()->repaint();
        const rlimit lifted {RLIM_INFINITY, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &lifted) != 0)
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
