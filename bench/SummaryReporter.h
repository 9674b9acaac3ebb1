#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The console report, then a table of each figure against its floor or
// peer in the same run, from medians where a benchmark repeats.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    // A benchmark's wall time, or one of its counters, in bytes.
    struct Measure
    {
        std::string benchmark;
        std::string counter;
    };

    struct Figure
    {
        std::string label;
        Measure ours;
        Measure base; // none where the goal is a time in milliseconds
        double goal;  // the highest ratio, or time, that meets it
    };

    SummaryReporter(std::vector<Figure> figures, OutputOptions options);

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    std::optional<double> value(const Measure &measure) const;
    static std::string format(const Measure &measure, double value);

    std::vector<Figure> figures_;
    std::map<std::string, Run> runs_;
};
