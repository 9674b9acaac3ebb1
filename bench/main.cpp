// Speed and memory of loading data files into code views, each against the
// toolkit's own floor or a peer, measured in the same run.

#include "Benchmarks.h"
#include "SampleFiles.h"
#include "SummaryReporter.h"

#include "document/FileReading.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

// A load's bound per byte; the share that any file takes comes on top.
constexpr double MemoryPerByte = FileRead::MemoryPerByte;

std::vector<SummaryReporter::Figure> figures()
{
    std::vector<SummaryReporter::Figure> list{
        {"rtf 1 MB: load / setPlainText of its text", {"rtf_1MB/load", {}}, {"rtf_1MB/setPlainText_floor", {}}, 1.5},
        {"rtf 10 MB: load / setPlainText of its text", {"rtf_10MB/load", {}}, {"rtf_10MB/setPlainText_floor", {}}, 1.0},
        // Half of what the reader took before it decoded text in its scan,
        // on the machine of docs/benchmarks.md.
        {"reader into a null sink: rtf 1 MB (ms)", {"reader/rtf_1MB", {}}, {}, 1.2},
        {"reader into a null sink: rtf 10 MB (ms)", {"reader/rtf_10MB", {}}, {}, 12.0},
        {"gbk 10 MB: load / setPlainText of its text", {"gbk_10MB/load", {}}, {"gbk_10MB/setPlainText_floor", {}}, 1.2},
        {"rtf 10 MB: load / unrtf --text", {"rtf_10MB/load", {}}, {"rtf_10MB/unrtf_text_peer", {}}, 1.0},
        {"firstLine: gbk 10 MB / gbk 1 KB", {"firstLine/gbk_10MB", {}}, {"firstLine/gbk_1KB", {}}, 2.0},
        {"firstLine: rtf 10 MB / rtf 1 KB", {"firstLine/rtf_10MB", {}}, {"firstLine/rtf_1KB", {}}, 2.0},
        {"memory shown: rtf 10 MB / its text as plain",
         {"memory/rtf_10MB", "shown_rss"},
         {"memory/rtf_10MB_text_as_plain", "shown_rss"},
         3.0},
        {"memory scrolled to the end: rtf 10 MB / its text as plain",
         {"memory/rtf_10MB", "settled_rss"},
         {"memory/rtf_10MB_text_as_plain", "settled_rss"},
         3.0},
        {"peak growth until shown: gbk 200 MB / file size",
         {"memory/gbk_200MB", "shown_peak"},
         {"memory/gbk_200MB", "file"},
         MemoryPerByte},
    };
    // Every shape that costs a load the most per byte, in memory and in
    // address space, in both views; and how long the 16 and 20 MB ones and
    // the small ones of many fonts take to show.
    for (const MemoryShape &shape : memoryShapes()) {
        for (const char *view : {"memory/", "memory_explanation/"}) {
            const std::string benchmark = view + shape.name;
            const std::string where = view == std::string("memory/") ? "" : " (explanation)";
            // A small file is held to the whole bound, the share any file
            // takes included.
            const bool small = shape.size == 0;
            const std::string base = small ? "bound" : "file";
            list.push_back({"peak growth" + where + ": " + shape.name + " / " + (small ? "its bound" : "file size"),
                            {benchmark, "peak"},
                            {benchmark, base},
                            small ? 1.0 : MemoryPerByte});
            list.push_back(
                {"peak address space" + where + ": " + shape.name + " / " + (small ? "its bound" : "file size"),
                 {benchmark, "peak_mapped"},
                 {benchmark, base},
                 small ? 1.0 : MemoryPerByte});
            if (shape.size == 16 << 20 || shape.size == 20 << 20 || shape.size == 0)
                list.push_back({"time to show" + where + ": " + shape.name + " (ms)", {benchmark, {}}, {}, 1000});
        }
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Freed memory stays in the process for reuse. On a virtual machine the
    // first touch of a page can cost a hundred times what it does on bare
    // metal, and whether a repetition got fresh pages would depend on what
    // ran before it rather than on the code measured.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    // Repetitions of different benchmarks alternate, so that noise from
    // other processes falls on both sides of a ratio. Later flags override.
    std::vector<char *> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    SampleFiles files;
    registerLoadBenchmarks(files);
    registerFirstLineBenchmarks(files);
    registerPeerBenchmarks(files);
    registerMemoryBenchmarks(files);
    // Colour only for a terminal; a file gets plain text.
    SummaryReporter reporter(figures(), isatty(STDOUT_FILENO) ? SummaryReporter::OO_ColorTabular
                                                              : SummaryReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
