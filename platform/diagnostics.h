// Reports of misuse that the platform survives (a stray unlock, a message to a dead window).
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

// Receives every report; the default writes it to standard error.
using FaultHandler = void (*)(std::string_view what);

// Installs `handler` (nullptr restores the default) and returns the previous one.
FaultHandler set_fault_handler(FaultHandler handler);

// Reports a harmless fault: the caller has already refused the faulty request.
void report_fault(std::string_view what);

// How many faults were reported since the process started (for tests).
uint64_t fault_count();

}  // namespace plat
