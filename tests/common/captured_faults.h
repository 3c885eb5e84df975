// Collects the platform's fault reports while a test expects them, instead of letting them reach
// standard error where they would read as real errors.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"

namespace test_support {

class CapturedFaults {
  public:
    CapturedFaults() : previous_(plat::set_fault_handler(&record)) { reports().clear(); }
    ~CapturedFaults() { plat::set_fault_handler(previous_); }
    CapturedFaults(const CapturedFaults&) = delete;
    CapturedFaults& operator=(const CapturedFaults&) = delete;

    std::vector<std::string> texts() const {
        std::lock_guard lock(guard());
        return reports();
    }

  private:
    static void record(std::string_view what) {
        std::lock_guard lock(guard());
        reports().emplace_back(what);
    }
    static std::mutex& guard() {
        static std::mutex instance;
        return instance;
    }
    static std::vector<std::string>& reports() {
        static std::vector<std::string> instance;
        return instance;
    }

    plat::FaultHandler previous_;
};

}  // namespace test_support
