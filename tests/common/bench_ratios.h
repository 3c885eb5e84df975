// A benchmark main that prints, after the usual report, each measured path against a baseline
// measured in the same run: as a ratio of bytes per second, or as a multiple of the baseline's
// time. With --benchmark_repetitions the medians of the repetitions are compared.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Ratio = std::pair<const char*, const char*>;  // measured, baseline (name prefixes)

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Figures& f = figures_[run.run_name.str()];
            if (f.from_median && !median) continue;  // repetitions: the median stands
            f.from_median = median;
            // In seconds: benchmarks compared may report in different units.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            f.real_time = run.GetAdjustedRealTime() / unit;
            f.cpu_time = run.GetAdjustedCPUTime() / unit;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) f.rate = it->second.value;
        }
    }
    // Bytes per second of the measured path as a fraction of the baseline's.
    void print_ratios(const std::vector<Ratio>& ratios) const {
        for (auto [measured, baseline] : ratios) {
            const Figures* m = find(measured);
            const Figures* b = find(baseline);
            if (m && b && m->rate > 0 && b->rate > 0)
                std::printf("%-28s %.3f of %s\n", measured, m->rate / b->rate, baseline);
        }
    }
    // Time per iteration of the measured path as a multiple of the baseline's (wall and CPU).
    void print_time_ratios(const std::vector<Ratio>& ratios) const {
        for (auto [measured, baseline] : ratios) {
            const Figures* m = find(measured);
            const Figures* b = find(baseline);
            if (m && b && b->real_time > 0 && b->cpu_time > 0)
                std::printf("%-28s %.2f x %s (CPU %.2f x)\n", measured, m->real_time / b->real_time,
                            baseline, m->cpu_time / b->cpu_time);
        }
    }

  private:
    struct Figures {
        bool from_median = false;
        double real_time = 0;
        double cpu_time = 0;
        double rate = 0;
    };
    const Figures* find(const std::string& prefix) const {
        for (const auto& [name, figures] : figures_)
            if (name.rfind(prefix, 0) == 0) return &figures;
        return nullptr;
    }
    std::map<std::string, Figures> figures_;
};

// Runs the registered benchmarks and prints the ratios.
inline int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios,
                           const std::vector<Ratio>& time_ratios = {}) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(ratios);
    reporter.print_time_ratios(time_ratios);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
