// The current engine's lock: the calls its code uses and RAII guards (the mutexes themselves are
// in host/engine_mutexes.h).
#pragma once

#include "toolbox/types.h"

namespace host {

// Holds the write lock for a scope when it could be taken; every path out releases it.
class WriteLockGuard {
  public:
    WriteLockGuard();
    ~WriteLockGuard();
    WriteLockGuard(const WriteLockGuard&) = delete;
    WriteLockGuard& operator=(const WriteLockGuard&) = delete;
    bool held() const { return held_; }

  private:
    bool held_;
};

class ReadLockGuard {
  public:
    ReadLockGuard();
    ~ReadLockGuard();
    ReadLockGuard(const ReadLockGuard&) = delete;
    ReadLockGuard& operator=(const ReadLockGuard&) = delete;
    bool held() const { return held_; }

  private:
    bool held_;
};

// The engine's lock by the names its code uses (no engine: 0 and nothing taken).
i32 Acquire_Write_Lock();
void Release_Write_Lock();
i32 Acquire_Read_Lock();
void Release_Read_Lock();

}  // namespace host
