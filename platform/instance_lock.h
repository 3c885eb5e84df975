// Named locks that let one process at a time run something ("already running" checks).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/flock_guard.h"

namespace plat {

// A named lock shared by every process of the same user (or system root): a lock file
// <run folder>/<name as a file name>.lock (run_folder(), platform/system_root.h). Taking it a
// second time fails, in this process as in any other, until the holder releases it, is destroyed
// or its process ends (even by a crash). A child made by fork without exec shares the holder's
// lock. Move-only.
class InstanceLock {
  public:
    enum class Status { Acquired, HeldElsewhere, Failed };

    InstanceLock() = default;

    // Tries once, without waiting. Failed: no system root, an unusable name (empty, or too long
    // for a file name) or a file error; error() says which.
    static InstanceLock try_acquire(std::string_view name);

    // The outcome of the attempt; held() says whether the lock is still held.
    Status status() const { return status_; }
    bool held() const { return guard_.locked(); }
    const std::string& error() const { return guard_.error().empty() ? error_ : guard_.error(); }

    // Gives the lock up now (destruction does the same).
    void release();

  private:
    FlockGuard guard_;
    Status status_ = Status::Failed;
    std::string error_;
};

// The lock file name of lock `name`: letters, digits, '-' and '.' stay, a space becomes '_',
// every other byte becomes %XX, so distinct names never share a file and no name reaches
// outside the run folder. Nothing for an empty name or one whose file name would be too long.
std::optional<std::string> instance_lock_file_name(std::string_view name);

}  // namespace plat
