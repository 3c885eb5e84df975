// Fault reports to standard error or to a handler that tests install.
#include "platform/diagnostics.h"

#include <atomic>
#include <cstdio>

namespace plat {
namespace {

void write_to_stderr(std::string_view what) {
    std::fprintf(stderr, "lumarind: %.*s\n", static_cast<int>(what.size()), what.data());
}

std::atomic<FaultHandler> g_handler{&write_to_stderr};
std::atomic<uint64_t> g_count{0};

}  // namespace

FaultHandler set_fault_handler(FaultHandler handler) {
    return g_handler.exchange(handler ? handler : &write_to_stderr);
}

void report_fault(std::string_view what) {
    g_count.fetch_add(1);
    g_handler.load()(what);
}

uint64_t fault_count() {
    return g_count.load();
}

}  // namespace plat
