// Temporary file + fsync + rename, and plain whole-file reads, on POSIX descriptors.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

void set_error(std::string* error, const std::filesystem::path& path, const char* what, int err) {
    if (error != nullptr) *error = path.string() + ": " + what + ": " + std::strerror(err);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Creates a temporary file next to `path` that no other writer can have opened.
int create_temporary(const std::filesystem::path& path, std::filesystem::path& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path;
        temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                           std::string* error) {
    std::filesystem::path temp;
    Fd fd(create_temporary(path, temp));
    if (fd.get() < 0) {
        set_error(error, path, "create temporary file", errno);
        return false;
    }
    struct stat old {};
    const bool keep_mode = ::stat(path.c_str(), &old) == 0;
    const bool written = (!keep_mode || ::fchmod(fd.get(), old.st_mode & 07777) == 0) &&
                         write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    const int write_errno = errno;
    if (!fd.close() || !written) {
        set_error(error, path, "write temporary file", written ? errno : write_errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        set_error(error, path, "rename", errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Flush the folder so the new name survives a crash; the data is already safe, so a
    // folder that cannot be opened or flushed does not undo the replacement.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

FileRead read_whole_file(const std::filesystem::path& path) {
    FileRead result;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            result.status = FileRead::Status::Missing;
        } else {
            result.error = path.string() + ": " + std::strerror(errno);
        }
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = path.string() + ": " + std::strerror(errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    result.status = FileRead::Status::Ok;
    return result;
}

}  // namespace plat
