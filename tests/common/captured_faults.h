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
    CapturedFaults() : previous_(&plat::fault_reports()) {
        recorder().clear();
        plat::set_fault_reports(&recorder());
    }
    ~CapturedFaults() { plat::set_fault_reports(previous_); }
    CapturedFaults(const CapturedFaults&) = delete;
    CapturedFaults& operator=(const CapturedFaults&) = delete;

    std::vector<std::string> texts() const { return recorder().texts(); }

  private:
    // One recorder for the whole process: a report still on its way from another thread when
    // the capture ends finds it alive.
    class Recorder : public plat::FaultReports {
      public:
        void report(std::string_view what) override {
            std::lock_guard lock(mutex_);
            texts_.emplace_back(what);
        }
        void clear() {
            std::lock_guard lock(mutex_);
            texts_.clear();
        }
        std::vector<std::string> texts() {
            std::lock_guard lock(mutex_);
            return texts_;
        }

      private:
        std::mutex mutex_;
        std::vector<std::string> texts_;
    };
    static Recorder& recorder() {
        static Recorder instance;
        return instance;
    }

    plat::FaultReports* previous_;
};

}  // namespace test_support
