// Whole-file replacement through the shared replace, and plain whole-file reads.
#include "platform/atomic_file.h"

#include "platform/file.h"

#include <fcntl.h>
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
    // A failed open leaves a negative number here, which is not closed.
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                           std::string* error) {
    // Together with the process id this gives each call its own temporary name, even when threads
    // replace the same file: in process 812 the first call for "a" uses "a.tmp.812.0", the next
    // "a.tmp.812.1".
    static std::atomic<unsigned> counter{0};
    FileError why = FileError::None;
    // Holds `why` by reference, so it reports the reason stored last before the call.
    const auto fail = [&](const char* what) {
        if (error != nullptr)
            *error = path.string() + ": " + what + ": " + describe_file_error(why);
        return false;
    };
    const auto target = replace_target(path.string(), &why);
    if (!target) return fail("follow");
    // Built from the resolved target, not from `path`, so that the temporary file lies beside the
    // file it will be renamed over.
    const std::string temp_path =
        *target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    auto temp = create_temp(temp_path, *target, &why);
    if (!temp) return fail("create temporary file");
    if (!temp->write_at(0, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) {
        // Copied before the cleanup, so closing and removing cannot change the reason reported.
        why = temp->last_error();
        temp->close();
        remove_file(temp_path);
        return fail("write temporary file");
    }
    why = commit_replace(*temp, temp_path, *target);
    return why == FileError::None || fail("replace");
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
            // A signal arrived before any byte was read; the same read is tried again.
            if (errno == EINTR) continue;
            result.error = path.string() + ": " + std::strerror(errno);
            // Drops the part already read; the status is still Failed from its initial value.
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
