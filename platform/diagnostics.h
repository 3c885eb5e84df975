// Reports of misuse that the platform survives (a stray unlock, a message to a dead window).
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

// Receives every report, from any thread; the default writes it to standard error.
class FaultReports {
  public:
    virtual ~FaultReports() = default;
    virtual void report(std::string_view what);
};

// Installs `reports` (nullptr puts the default back); it outlives its installation, also for
// reports still on their way from other threads.
void set_fault_reports(FaultReports* reports);
// The installed reports, or the default.
FaultReports& fault_reports();

// Reports a harmless fault: the caller has already refused the faulty request.
void report_fault(std::string_view what);

// How many faults were reported since the process started (for tests).
uint64_t fault_count();

}  // namespace plat
