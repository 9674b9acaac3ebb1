#include "Benchmarks.h"
#include "SampleFiles.h"
#include "Stopwatch.h"

#include "codeview/CodeView.h"

#include <benchmark/benchmark.h>

namespace {

using Kind = SampleFiles::Kind;

// The explanation dialog asks views that may never have been shown, so
// the view is never shown. The call leaves the view as it found it, so each
// one does all the work again.
void firstLine(benchmark::State &state, SampleFiles &files, Kind kind, qsizetype size)
{
    CodeView view(CodeView::ReadOnly);
    view.resize(529, 233);
    view.showSnippet(files.sample(kind, size).bytes);
    for (auto _ : state) {
        const Stopwatch stopwatch;
        benchmark::DoNotOptimize(view.firstLine());
        state.SetIterationTime(stopwatch.seconds());
    }
}

void registerFirstLine(SampleFiles &files, const char *name, Kind kind, qsizetype size)
{
    benchmark::RegisterBenchmark(name, firstLine, std::ref(files), kind, size)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(5)
            ->Repetitions(7)
            ->ReportAggregatesOnly();
}

} // namespace

void registerFirstLineBenchmarks(SampleFiles &files)
{
    registerFirstLine(files, "firstLine/gbk_1KB", Kind::Gbk, 1 << 10);
    registerFirstLine(files, "firstLine/gbk_1MB", Kind::Gbk, 1 << 20);
    registerFirstLine(files, "firstLine/gbk_10MB", Kind::Gbk, 10 << 20);
    registerFirstLine(files, "firstLine/rtf_1KB", Kind::Rtf, 1 << 10);
    registerFirstLine(files, "firstLine/rtf_10MB", Kind::Rtf, 10 << 20);
}
