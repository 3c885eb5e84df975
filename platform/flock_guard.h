// An exclusive advisory lock (flock) on a lock file, held until released or the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace plat {

// The lock belongs to this object's open file: a second guard on the same file conflicts with it
// even in the same process. The file is opened close-on-exec, so programs started later do not
// inherit the lock; the lock file itself is left in place. Move-only.
class FlockGuard {
  public:
    enum class Result { Locked, Busy, Failed };

    FlockGuard() = default;
    ~FlockGuard();
    FlockGuard(FlockGuard&& other) noexcept;
    FlockGuard& operator=(FlockGuard&& other) noexcept;
    FlockGuard(const FlockGuard&) = delete;
    FlockGuard& operator=(const FlockGuard&) = delete;

    // Opens `path` (creating it, mode 0644; its folder must exist) and locks it. With `wait`
    // it blocks until the lock is free; without, a lock held elsewhere gives Busy at once.
    // Failed leaves the reason in error(). A guard already holding a lock releases it first.
    Result lock(const std::filesystem::path& path, bool wait);

    bool locked() const { return fd_ >= 0; }
    void unlock();
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace plat
