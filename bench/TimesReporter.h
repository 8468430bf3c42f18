// The console report of a benchmark program that ends with figures of its own: it keeps each
// benchmark's real time (one run, or with repetitions their median) for the summary it prints.
#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class TimesReporter : public benchmark::ConsoleReporter {
public:
    // The benchmarks' real times by name, in each one's own unit; a failed one is left out.
    using Times = std::map<std::string, double>;

    explicit TimesReporter(std::function<void(const Times&)> summary)
        : summary_(std::move(summary)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(times_);
    }

private:
    std::function<void(const Times&)> summary_;
    Times times_;
};

// The time of `name` in `times`, 0 when it did not run.
inline double TimeOf(const TimesReporter::Times& times, const std::string& name) {
    auto it = times.find(name);
    return it == times.end() ? 0 : it->second;
}

}  // namespace bench
