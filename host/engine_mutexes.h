// The two engine mutexes, "READMUTEX" and "WRITEMUTEX", with nesting counters per calling thread.
#pragma once

#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/fifo_mutex.h"
#include "toolbox/types.h"

namespace host {

// Readers take "READMUTEX"; writers take it and then give "WRITEMUTEX" 1 ms. "READMUTEX" is
// always taken before "WRITEMUTEX" and released after it. The worker takes the mutexes directly;
// the counters serve every other thread, each its own, so nested calls only count and the
// outermost release frees the mutexes.
class EngineLock {
  public:
    // 1 when taken, 0 when "WRITEMUTEX" stayed busy for 1 ms ("READMUTEX" is then given back).
    i32 acquire_write();
    // Frees both mutexes at the outermost level. A release with nothing held is refused and
    // reported; the counter never goes below zero.
    bool release_write();
    // 1 when taken (waits without a limit).
    i32 acquire_read();
    bool release_read();

    i32 write_depth();  // the calling thread's write counter

    plat::FifoRecursiveMutex& read_mutex() { return read_; }
    plat::FifoRecursiveMutex& write_mutex() { return write_; }

  private:
    struct Nesting {
        i32 write = 0;
        i32 read = 0;
    };
    Nesting& mine();

    plat::FifoRecursiveMutex read_;
    plat::FifoRecursiveMutex write_;
    std::mutex nesting_mutex_;
    std::unordered_map<std::thread::id, Nesting> nesting_;
};

}  // namespace host
