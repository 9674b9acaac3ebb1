#include "Benchmarks.h"
#include "SampleFiles.h"

#include "document/FileReading.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <utility>

namespace {

using Kind = SampleFiles::Kind;

constexpr qsizetype MB = 1 << 20;

// Each load runs in a fresh process of its own so that no figure carries
// memory another load left behind.
void memoryProbe(benchmark::State &state, SampleFiles &files, Kind kind, qsizetype size, bool explanation)
{
    const QString path = files.path(kind, size);
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/zendrilo_memory_probe");
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(probe, explanation ? QStringList{path, QStringLiteral("explanation")} : QStringList{path});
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
        state.counters["bound"] = benchmark::Counter(double(FileRead::memoryForLoad(qint64(figures["file"]))),
                                                     benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    }
}

void registerProbe(SampleFiles &files, const std::string &name, Kind kind, qsizetype size, int repetitions,
                   bool explanation = false)
{
    benchmark::RegisterBenchmark(name.c_str(), memoryProbe, std::ref(files), kind, size, explanation)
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
    // One at a time: the largest take gigabytes.
    for (const MemoryShape &shape : memoryShapes()) {
        registerProbe(files, "memory/" + shape.name, shape.kind, shape.size, 1);
        registerProbe(files, "memory_explanation/" + shape.name, shape.kind, shape.size, 1, true);
    }
}

const std::vector<MemoryShape> &memoryShapes()
{
    static const std::vector<MemoryShape> shapes = [] {
        std::vector<MemoryShape> list{{"gbk_200MB", Kind::Gbk, 200 * MB}};
        for (const auto &[name, kind] :
             {std::pair{"one_line", Kind::OneLine}, std::pair{"nul", Kind::Nul},
              std::pair{"line_breaks", Kind::LineBreaks}, std::pair{"rtf_one_paragraph", Kind::RtfOneParagraph}})
            list.push_back({std::string(name) + "_500MB", kind, 500 * MB});
        for (const auto &[name, kind] :
             {std::pair{"rtf_dense_formats", Kind::RtfDenseFormats}, std::pair{"rtf_line_breaks", Kind::RtfLineBreaks},
              std::pair{"line_separators", Kind::LineSeparators}}) {
            for (const qsizetype size : {16 * MB, 100 * MB})
                list.push_back({std::string(name) + "_" + std::to_string(size / MB) + "MB", kind, size});
        }
        for (const auto &[name, kind] :
             {std::pair{"paragraph_separators", Kind::ParagraphSeparators}, std::pair{"frame_marks", Kind::FrameMarks},
              std::pair{"rtf_alternating_alignment", Kind::RtfAlternatingAlignment}}) {
            for (const qsizetype size : {20 * MB, 100 * MB})
                list.push_back({std::string(name) + "_" + std::to_string(size / MB) + "MB", kind, size});
        }
        // Small files whose size is their own.
        list.push_back({"rtf_4000_families", Kind::RtfFontFamilies, 0});
        list.push_back({"rtf_4000_sizes", Kind::RtfFontSizes, 0});
        return list;
    }();
    return shapes;
}
