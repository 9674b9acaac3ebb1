#include "Benchmarks.h"
#include "SampleFiles.h"
#include "Stopwatch.h"

#include "codeview/CodeView.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfSink.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <tuple>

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

// Takes the text and forgets it, so that only reading is measured.
class NullSink final : public RtfSink
{
public:
    void addText(QStringView text, const RtfCharacterFormat &, bool) override { benchmark::DoNotOptimize(text.data()); }
    void endParagraph(Qt::Alignment) override { }
    void finish(Qt::Alignment) override { }
};

void readIntoNullSink(benchmark::State &state, SampleFiles &files, qsizetype size)
{
    const QByteArray &bytes = files.sample(Kind::Rtf, size).bytes;
    NullSink warm;
    RtfReader(warm).read(bytes);
    for (auto _ : state) {
        NullSink sink;
        const Stopwatch stopwatch;
        RtfReader(sink).read(bytes);
        state.SetIterationTime(stopwatch.seconds());
    }
}

} // namespace

void registerLoadBenchmarks(SampleFiles &files)
{
    registerPair(files, "rtf_1MB", Kind::Rtf, MB, 10, 7);
    registerPair(files, "rtf_10MB", Kind::Rtf, 10 * MB, 1, 9);
    registerPair(files, "gbk_10MB", Kind::Gbk, 10 * MB, 1, 9);
    for (const auto &[name, size, iterations] :
         {std::tuple("reader/rtf_1MB", MB, 20), std::tuple("reader/rtf_10MB", 10 * MB, 3)}) {
        benchmark::RegisterBenchmark(name, readIntoNullSink, std::ref(files), size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->Repetitions(9)
            ->ReportAggregatesOnly();
    }
}
