// flock(2) on the data file itself, with a registry of this process's locks so that a replacement
// by rename can hand a lock over to the new file before the old one leaves the path.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

struct FileLock::Held {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

namespace {

// A holder that replaces its file keeps its lock across the replacement, so a file that changed
// under a fresh lock is tried again; after this many changes in a row it counts as in use.
constexpr int kLockAttempts = 8;

std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}

std::vector<FileLock::Held*>& registry() {
    static std::vector<FileLock::Held*> held;
    return held;
}

void close_quietly(int fd) {
    if (fd >= 0) ::close(fd);  // closing the only descriptor of the open file releases its lock
}

// Opens `path` for locking: reading only, without blocking on a FIFO or a device, never becoming
// its controlling terminal; -1 when it cannot be opened or is no regular file.
int open_for_lock(const std::string& path, struct stat& st) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// 0 when locked, else the errno of the refusal (EWOULDBLOCK: another holder).
int try_flock(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

}  // namespace

FileLock::FileLock() = default;

FileLock::~FileLock() {
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : status_(other.status_), held_(std::move(other.held_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        status_ = other.status_;
        held_ = std::move(other.held_);
    }
    return *this;
}

FileLock FileLock::lock(const std::string& path) {
    FileLock result;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        struct stat opened {};
        const int fd = open_for_lock(path, opened);
        if (fd < 0) return result;
        if (const int refused = try_flock(fd); refused != 0) {
            ::close(fd);
            if (refused == EWOULDBLOCK) result.status_ = Status::InUse;
            return result;
        }
        // The holder hands its lock to a new file before renaming it over the path and lets the
        // old one go only after: a lock granted on a file that left the path meanwhile is no lock.
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == opened.st_dev &&
            now.st_ino == opened.st_ino) {
            result.held_ = std::make_unique<Held>(Held{fd, opened.st_dev, opened.st_ino});
            result.status_ = Status::Locked;
            const std::lock_guard guard(registry_mutex());
            registry().push_back(result.held_.get());
            return result;
        }
        ::close(fd);
    }
    result.status_ = Status::InUse;
    return result;
}

FileLock FileLock::lock_descriptor(int file_fd, const std::string& path) {
    FileLock result;
    const int fd = file_fd >= 0 ? ::fcntl(file_fd, F_DUPFD_CLOEXEC, 0) : -1;
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close_quietly(fd);
        return result;
    }
    if (const int refused = try_flock(fd); refused != 0) {
        ::close(fd);
        if (refused == EWOULDBLOCK) result.status_ = Status::InUse;
        return result;
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0 || now.st_dev != opened.st_dev ||
        now.st_ino != opened.st_ino) {
        ::close(fd);
        result.status_ = Status::InUse;
        return result;
    }
    result.held_ = std::make_unique<Held>(Held{fd, opened.st_dev, opened.st_ino});
    result.status_ = Status::Locked;
    const std::lock_guard guard(registry_mutex());
    registry().push_back(result.held_.get());
    return result;
}

void FileLock::release() {
    if (!held_) return;
    {
        const std::lock_guard guard(registry_mutex());
        auto& held = registry();
        held.erase(std::remove(held.begin(), held.end(), held_.get()), held.end());
    }
    close_quietly(held_->fd);
    held_.reset();
}

FileLockHandover::FileLockHandover(const std::string& temp_path, const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return;
    {
        const std::lock_guard guard(registry_mutex());
        for (FileLock::Held* held : registry()) {
            if (held->device == st.st_dev && held->inode == st.st_ino) held_ = held;
        }
    }
    if (held_ == nullptr) return;
    struct stat temp {};
    new_fd_ = open_for_lock(temp_path, temp);
    if (new_fd_ >= 0 && try_flock(new_fd_) != 0) {
        ::close(new_fd_);
        new_fd_ = -1;
    }
    ready_ = new_fd_ >= 0;
}

FileLockHandover::~FileLockHandover() {
    close_quietly(new_fd_);
}

void FileLockHandover::landed() {
    if (held_ == nullptr || new_fd_ < 0) return;
    struct stat st {};
    if (::fstat(new_fd_, &st) != 0) return;
    const std::lock_guard guard(registry_mutex());
    const auto& held = registry();
    if (std::find(held.begin(), held.end(), held_) == held.end()) return;  // released meanwhile
    close_quietly(std::exchange(held_->fd, std::exchange(new_fd_, -1)));
    held_->device = st.st_dev;
    held_->inode = st.st_ino;
}

}  // namespace plat
