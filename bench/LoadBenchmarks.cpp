#include "Benchmarks.h"
#include "SampleFiles.h"
#include "Stopwatch.h"

#include "codeview/CodeView.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using Kind = SampleFiles::Kind;

constexpr qsizetype MB = 1 << 20;

// The size the main window gives its code views.
std::unique_ptr<CodeView> shownView()
{
    auto view = std::make_unique<CodeView>(CodeView::ReadOnly);
    view->resize(529, 233);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

// A load ends when its first frame is painted; the view lays out the rest
// while idle.
template<typename Load>
void measureLoads(benchmark::State &state, Load load)
{
    for (auto _ : state) {
        const std::unique_ptr<CodeView> view = shownView();
        const Stopwatch stopwatch;
        load(*view);
        view->viewport()->repaint();
        state.SetIterationTime(stopwatch.seconds());
    }
}

bool showsText(const Sample &sample)
{
    const std::unique_ptr<CodeView> view = shownView();
    view->showSnippet(sample.bytes);
    return view->toPlainText() == sample.text;
}

// Each side loads once untimed first, which also brings the heap to the
// size the timed loads need.
void load(benchmark::State &state, SampleFiles &files, Kind kind, qsizetype size)
{
    const Sample &sample = files.sample(kind, size);
    // The floor shows this text, so the bytes must yield exactly it.
    if (!showsText(sample)) {
        state.SkipWithError("the bytes do not show the text they were generated from");
        return;
    }
    measureLoads(state, [&](CodeView &view) { view.showSnippet(sample.bytes); });
}

void setPlainTextFloor(benchmark::State &state, SampleFiles &files, Kind kind, qsizetype size)
{
    const QString &text = files.sample(kind, size).text;
    shownView()->setPlainText(text);
    measureLoads(state, [&](CodeView &view) { view.setPlainText(text); });
}

void registerPair(SampleFiles &files, const char *name, Kind kind, qsizetype size, int iterations,
                  int repetitions)
{
    const std::string prefix(name);
    for (auto *benchmark : {benchmark::RegisterBenchmark((prefix + "/load").c_str(), load,
                                                         std::ref(files), kind, size),
                            benchmark::RegisterBenchmark((prefix + "/setPlainText_floor").c_str(),
                                                         setPlainTextFloor, std::ref(files), kind, size)}) {
        benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations)->Repetitions(repetitions)
                ->ReportAggregatesOnly();
    }
}

} // namespace

void registerLoadBenchmarks(SampleFiles &files)
{
    registerPair(files, "rtf_1MB", Kind::Rtf, MB, 10, 7);
    registerPair(files, "rtf_10MB", Kind::Rtf, 10 * MB, 1, 9);
    registerPair(files, "gbk_10MB", Kind::Gbk, 10 * MB, 1, 9);
}
