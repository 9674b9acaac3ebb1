#include "Benchmarks.h"
#include "SampleFiles.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <map>
#include <utility>

namespace {

using Kind = SampleFiles::Kind;

constexpr qsizetype MB = 1 << 20;

// Each load runs in a fresh process of its own so that no figure carries
// memory another load left behind.
void memoryProbe(benchmark::State &state, SampleFiles &files, Kind kind, qsizetype size)
{
    const QString path = files.path(kind, size);
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/zendrilo_memory_probe");
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(probe, {path});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            state.SkipWithError("the memory probe failed");
            return;
        }
        std::map<QByteArray, double> figures;
        for (const QByteArray &field : process.readAllStandardOutput().simplified().split(' ')) {
            const qsizetype equals = field.indexOf('=');
            figures[field.left(equals)] = field.mid(equals + 1).toDouble();
        }
        state.SetIterationTime(figures["load_ms"] / 1000);
        for (const char *name : {"file", "shown_rss", "shown_peak", "settled_rss", "peak", "peak_mapped"}) {
            state.counters[name] = benchmark::Counter(figures[name], benchmark::Counter::kDefaults,
                                                      benchmark::Counter::kIs1024);
        }
        state.counters["settle_ms"] = figures["settle_ms"];
    }
}

void registerProbe(SampleFiles &files, const char *name, Kind kind, qsizetype size, int repetitions)
{
    benchmark::RegisterBenchmark(name, memoryProbe, std::ref(files), kind, size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly();
}

} // namespace

void registerMemoryBenchmarks(SampleFiles &files)
{
    registerProbe(files, "memory/rtf_10MB", Kind::Rtf, 10 * MB, 3);
    registerProbe(files, "memory/rtf_10MB_text_as_plain", Kind::RtfTextAsGbk, 10 * MB, 3);
    registerProbe(files, "memory/gbk_200MB", Kind::Gbk, 200 * MB, 1);
    for (const auto &[name, kind] : {std::pair{"memory/one_line_500MB", Kind::OneLine},
                                     std::pair{"memory/nul_500MB", Kind::Nul},
                                     std::pair{"memory/line_breaks_500MB", Kind::LineBreaks},
                                     std::pair{"memory/rtf_one_paragraph_500MB", Kind::RtfOneParagraph}})
        registerProbe(files, name, kind, 500 * MB, 1);
}
