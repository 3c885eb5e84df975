// The benchmarks' main and reporter. Run with --benchmark_repetitions=N (`make bench` runs 5), it
// shows each benchmark's aggregates (mean, median, standard deviation, coefficient of variation)
// instead of every repetition, and prints each measured path against a baseline of the same run:
// the median of the repetitions' ratios (repetition i of the one against repetition i of the
// other) with their range, as a fraction of bytes per second or as a multiple of the time.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Ratio = std::pair<const char*, const char*>;  // measured, baseline (name prefixes)

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // In colour only on a terminal: `make bench` is often kept in a file.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                shown.push_back(run);
                continue;
            }
            if (run.repetitions <= 1) shown.push_back(run);
            if (run.error_occurred) continue;
            // In seconds: benchmarks compared may report in different units.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            Samples& s = samples_[run.run_name.str()];
            s.real_time.push_back(run.GetAdjustedRealTime() / unit);
            s.cpu_time.push_back(run.GetAdjustedCPUTime() / unit);
            auto it = run.counters.find("bytes_per_second");
            s.rate.push_back(it != run.counters.end() ? it->second.value : 0);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    // Bytes per second of the measured path as a fraction of the baseline's.
    void print_ratios(const std::vector<Ratio>& ratios) const {
        for (auto [measured, baseline] : ratios) {
            const Samples* m = find(measured);
            const Samples* b = find(baseline);
            if (!m || !b) continue;
            const Spread rate = spread(m->rate, b->rate);
            if (rate.count == 0) continue;
            std::printf("%-28s %.3f of %s%s\n", measured, rate.median, baseline,
                        rate.range().c_str());
        }
    }
    // Time per iteration of the measured path as a multiple of the baseline's (wall and CPU).
    void print_time_ratios(const std::vector<Ratio>& ratios) const {
        for (auto [measured, baseline] : ratios) {
            const Samples* m = find(measured);
            const Samples* b = find(baseline);
            if (!m || !b) continue;
            const Spread real = spread(m->real_time, b->real_time);
            const Spread cpu = spread(m->cpu_time, b->cpu_time);
            if (real.count == 0 || cpu.count == 0) continue;
            std::printf("%-28s %.2f x %s (CPU %.2f x)%s\n", measured, real.median, baseline,
                        cpu.median, real.range().c_str());
        }
    }

  private:
    struct Samples {
        std::vector<double> real_time;
        std::vector<double> cpu_time;
        std::vector<double> rate;
    };
    // The ratios of the repetitions (those where both figures are there and positive).
    struct Spread {
        size_t count = 0;
        double median = 0;
        double low = 0;
        double high = 0;
        std::string range() const {
            if (count < 2) return "";
            char text[80];
            std::snprintf(text, sizeof text, ", median of %zu, range %.2f-%.2f", count, low, high);
            return text;
        }
    };
    static Spread spread(const std::vector<double>& measured, const std::vector<double>& baseline) {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(measured.size(), baseline.size()); ++i)
            if (measured[i] > 0 && baseline[i] > 0) ratios.push_back(measured[i] / baseline[i]);
        Spread s;
        s.count = ratios.size();
        if (ratios.empty()) return s;
        std::sort(ratios.begin(), ratios.end());
        const size_t half = ratios.size() / 2;
        s.median = ratios.size() % 2 ? ratios[half] : (ratios[half - 1] + ratios[half]) / 2;
        s.low = ratios.front();
        s.high = ratios.back();
        return s;
    }
    const Samples* find(const std::string& prefix) const {
        for (const auto& [name, samples] : samples_)
            if (name.rfind(prefix, 0) == 0) return &samples;
        return nullptr;
    }
    std::map<std::string, Samples> samples_;
};

// Runs the registered benchmarks and prints the ratios.
inline int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios = {},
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
