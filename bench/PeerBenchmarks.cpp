#include "Benchmarks.h"
#include "SampleFiles.h"
#include "Stopwatch.h"

#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace {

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
        const Stopwatch stopwatch;
        process.start(unrtf, {QStringLiteral("--text"), path});
        const bool finished = process.waitForFinished(-1);
        state.SetIterationTime(stopwatch.seconds());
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
