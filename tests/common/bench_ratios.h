// A benchmark main that prints, after the usual report, each measured path's bytes per second as
// a ratio to a baseline measured in the same run.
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
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second.value;
        }
    }
    void print_ratios(const std::vector<Ratio>& ratios) const {
        for (auto [measured, baseline] : ratios) {
            const double m = find(measured), b = find(baseline);
            if (m > 0 && b > 0) std::printf("%-28s %.3f of %s\n", measured, m / b, baseline);
        }
    }

  private:
    double find(const std::string& prefix) const {
        for (const auto& [name, rate] : rates_)
            if (name.rfind(prefix, 0) == 0) return rate;
        return 0;
    }
    std::map<std::string, double> rates_;
};

// Runs the registered benchmarks and prints the ratios.
inline int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(ratios);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
