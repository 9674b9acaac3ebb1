#include "SummaryReporter.h"

#include <cstdio>
#include <ostream>
#include <utility>

SummaryReporter::SummaryReporter(std::vector<Figure> figures, OutputOptions options)
    : ConsoleReporter(options)
    , figures_(std::move(figures))
{
}

void SummaryReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        const bool representative = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                                      : run.repetitions <= 1;
        if (representative)
            runs_.insert_or_assign(run.run_name.function_name, run);
    }
    ConsoleReporter::ReportRuns(runs);
}

// Times in seconds, counters as they are.
std::optional<double> SummaryReporter::value(const Measure &measure) const
{
    const auto found = runs_.find(measure.benchmark);
    if (found == runs_.end() || found->second.error_occurred)
        return std::nullopt;
    const Run &run = found->second;
    if (measure.counter.empty())
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const auto counter = run.counters.find(measure.counter);
    if (counter == run.counters.end())
        return std::nullopt;
    return counter->second.value;
}

std::string SummaryReporter::format(const Measure &measure, double value)
{
    char text[32];
    if (measure.counter.empty() && value < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
    else if (measure.counter.empty())
        std::snprintf(text, sizeof text, "%.1f ms", value * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f MiB", value / (1 << 20));
    return text;
}

void SummaryReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::ostream &out = GetOutputStream();
    char line[256];
    std::snprintf(line, sizeof line, "\n%-72s %12s %12s %7s %7s\n", "Figure: ours / floor or peer (medians)", "ours",
                  "base", "ratio", "goal");
    out << line << std::string(114, '-') << '\n';
    for (const Figure &figure : figures_) {
        const std::optional<double> ours = value(figure.ours);
        if (ours && figure.base.benchmark.empty()) {
            const double ms = *ours * 1e3;
            std::snprintf(line, sizeof line, "%-72s %12s %12s %7.0f <=%5.0f %s\n", figure.label.c_str(),
                          format(figure.ours, *ours).c_str(), "-", ms, figure.goal,
                          ms <= figure.goal ? "met" : "MISSED");
            out << line;
            continue;
        }
        const std::optional<double> base = value(figure.base);
        if (!ours || !base || *base <= 0) {
            std::snprintf(line, sizeof line, "%-72s %s\n", figure.label.c_str(), "not measured");
            out << line;
            continue;
        }
        const double ratio = *ours / *base;
        std::snprintf(line, sizeof line, "%-72s %12s %12s %7.2f <=%5.2f %s\n", figure.label.c_str(),
                      format(figure.ours, *ours).c_str(), format(figure.base, *base).c_str(), ratio, figure.goal,
                      ratio <= figure.goal ? "met" : "MISSED");
        out << line;
    }
    out.flush();
}
