#include "Benchmarks.h"
#include "SampleFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// CPU seconds that finished child processes have used, to match the
// thread time the loads are measured in.
double childSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Debian's unrtf turning the same file into text, process start included.
void unrtfPeer(benchmark::State &state, SampleFiles &files, qsizetype size)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed (apt-get install unrtf)");
        return;
    }
    const QString path = files.path(SampleFiles::Kind::Rtf, size);
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        const double before = childSeconds();
        process.start(unrtf, {QStringLiteral("--text"), path});
        const bool finished = process.waitForFinished(-1);
        state.SetIterationTime(childSeconds() - before);
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError("unrtf failed");
            return;
        }
    }
}

} // namespace

void registerPeerBenchmarks(SampleFiles &files)
{
    benchmark::RegisterBenchmark("rtf_10MB/unrtf_text_peer", unrtfPeer, std::ref(files), qsizetype(10 << 20))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly();
}
