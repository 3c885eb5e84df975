// Fault reports to standard error or to the reports that tests install.
#include "platform/diagnostics.h"

#include <atomic>
#include <cstdio>

namespace plat {
namespace {

// Counts each fault passed to report_fault and hands its text to the installed receiver, or to a
// built-in one that prints it; both globals are atomic, so threads may report concurrently.
std::atomic<FaultReports*> g_installed{nullptr};
std::atomic<uint64_t> g_count{0};

}  // namespace

void FaultReports::report(std::string_view what) {
    std::fprintf(stderr, "lumarind: %.*s\n", static_cast<int>(what.size()), what.data());
}

void set_fault_reports(FaultReports* reports) {
    g_installed.store(reports);
}

FaultReports& fault_reports() {
    static FaultReports standard_error;
    // Loaded once, so the null test and the returned reference agree.
    FaultReports* installed = g_installed.load();
    return installed != nullptr ? *installed : standard_error;
}

void report_fault(std::string_view what) {
    g_count.fetch_add(1);
    fault_reports().report(what);
}

uint64_t fault_count() {
    return g_count.load();
}

}  // namespace plat
