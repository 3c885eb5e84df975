// Whole-file copies through a temporary file and rename, and stat-based file facts.
#include "platform/file_copy.h"

#include <sys/stat.h>

#include <atomic>
#include <vector>

#include <unistd.h>

namespace plat {

FileError copy_file_replacing(const std::string& source, const std::string& target) {
    FileError error = FileError::None;
    auto in = File::open(source, OpenMode::Read, &error);
    if (!in) return error;
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return FileError::NotFound;
    const auto size = in->size();
    if (!size) return in->last_error();

    static std::atomic<unsigned> counter{0};
    const std::string temp_path =
        target + ".copy." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    auto out = create_temp(temp_path, &error);
    if (!out) return error;
    std::vector<uint8_t> chunk(1 << 20);
    for (uint64_t at = 0; at < *size;) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), *size - at));
        const std::span<uint8_t> part(chunk.data(), n);
        if (!in->read_at(at, part)) {
            error = in->last_error();
        } else if (!out->write_at(at, part)) {
            error = out->last_error();
        }
        if (error != FileError::None) {
            out->close();
            ::unlink(temp_path.c_str());
            return error;
        }
        at += n;
    }
    if (::chmod(temp_path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) {
        out->close();
        ::unlink(temp_path.c_str());
        return FileError::Access;
    }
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
