// flock(2) on a dedicated lock file. The data files themselves are replaced by rename, so a
// lock on them would protect an inode that is no longer the file.
#include "platform/flock_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace plat {

FlockGuard::~FlockGuard() {
    unlock();
}

FlockGuard::FlockGuard(FlockGuard&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

FlockGuard& FlockGuard::operator=(FlockGuard&& other) noexcept {
    if (this != &other) {
        unlock();
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

FlockGuard::Result FlockGuard::lock(const std::filesystem::path& path, bool wait) {
    unlock();
    error_.clear();
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = path.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        error_ = path.string() + ": " + std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Locked;
}

void FlockGuard::unlock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor of the open file releases the lock
        fd_ = -1;
    }
}

}  // namespace plat
