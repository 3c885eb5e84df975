// Whole-file copies through a temporary file and rename, and stat-based file facts.
#include "platform/file_copy.h"

#include <sys/stat.h>

#include <atomic>
#include <vector>

#include <unistd.h>

namespace plat {

namespace {

// Copies the open `in` (`source`) into the new, empty `out` at `out_path` with the source's
// permission bits and the owner's write bit. On failure `out` is closed and removed.
FileError copy_into(File& in, const std::string& source, File& out, const std::string& out_path) {
    FileError error = FileError::None;
    struct stat st {};
    const auto size = in.size();
    if (::stat(source.c_str(), &st) != 0) {
        error = FileError::NotFound;
    } else if (!size) {
        error = in.last_error();
    }
    std::vector<uint8_t> chunk(error == FileError::None ? std::min<uint64_t>(*size, 1 << 20) : 0);
    for (uint64_t at = 0; error == FileError::None && at < *size;) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), *size - at));
        const std::span<uint8_t> part(chunk.data(), n);
        if (!in.read_at(at, part)) {
            error = in.last_error();
        } else if (!out.write_at(at, part)) {
            error = out.last_error();
        }
        at += n;
    }
    if (error == FileError::None && ::chmod(out_path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        error = FileError::Access;
    if (error != FileError::None) {
        out.close();
        ::unlink(out_path.c_str());
    }
    return error;
}

}  // namespace

FileError copy_file_new(const std::string& source, const std::string& target) {
    FileError error = FileError::None;
    auto in = File::open(source, OpenMode::Read, &error);
    if (!in) return error;
    auto out = File::create_new(target, &error);
    if (!out) return error;
    error = copy_into(*in, source, *out, target);
    if (error != FileError::None) return error;
    if (!out->sync() || !out->close()) {
        error = out->last_error();
        ::unlink(target.c_str());
    }
    return error;
}

FileError copy_file_replacing(const std::string& source, const std::string& target) {
    FileError error = FileError::None;
    auto in = File::open(source, OpenMode::Read, &error);
    if (!in) return error;
    static std::atomic<unsigned> counter{0};
    const std::string temp_path =
        target + ".copy." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    auto out = create_temp(temp_path, &error);
    if (!out) return error;
    error = copy_into(*in, source, *out, temp_path);
    if (error != FileError::None) return error;
    return commit_replace(*out, temp_path, target);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool make_owner_writable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) != 0 ||
           ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

std::optional<uint64_t> file_size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace plat
