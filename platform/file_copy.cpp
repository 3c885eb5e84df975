// Whole-file copies through a temporary file and rename, and stat-based file facts.
#include "platform/file_copy.h"

#include <sys/stat.h>

#include <atomic>
#include <vector>

#include <unistd.h>

namespace plat {

namespace {

// Copies the open `in` into the new, empty `out` at `out_path`. On failure `out` is closed and
// removed.
FileError copy_into(File& in, File& out, const std::string& out_path) {
    // A size that cannot be read sets the error here, which leaves the chunk empty and skips the
    // loop, so `*size` is never read without a value.
    FileError error = FileError::None;
    const auto size = in.size();
    if (!size) error = in.last_error();
    // The buffer is as large as the file but at most 1 MiB. An empty file gets no buffer and no
    // loop pass, and counts as copied.
    std::vector<uint8_t> chunk(error == FileError::None ? std::min<uint64_t>(*size, 1 << 20) : 0);
    for (uint64_t at = 0; error == FileError::None && at < *size;) {
        // The last part is cut to what is left: a file of 2.5 MiB goes over as 1, 1 and 0.5 MiB.
        const auto n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), *size - at));
        const std::span<uint8_t> part(chunk.data(), n);
        if (!in.read_at(at, part)) {
            error = in.last_error();
        } else if (!out.write_at(at, part)) {
            error = out.last_error();
        }
        at += n;
    }
    if (error != FileError::None) {
        out.close();
        ::unlink(out_path.c_str());
    }
    return error;
}

// Gives the copy at `path` the permission bits of `source` and its owner's write bit.
FileError take_source_mode(const std::string& source, const std::string& path) {
    // The mask drops the file type bits and keeps set-id and sticky bits with the permissions; a
    // source of mode 0555 gives a copy of 0755.
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return FileError::NotFound;
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0 ? FileError::None
                                                                      : FileError::Access;
}

}  // namespace

FileError copy_file_new(const std::string& source, const std::string& target) {
    FileError error = FileError::None;
    auto in = File::open(source, OpenMode::Read, &error);
    if (!in) return error;
    auto out = File::create_new(target, &error);
    if (!out) return error;
    error = copy_into(*in, *out, target);
    if (error == FileError::None) error = take_source_mode(source, target);
    // A write error may show only at the flush or the close, so both must succeed before the copy
    // counts as made.
    if (error == FileError::None && (!out->sync() || !out->close())) error = out->last_error();
    if (error != FileError::None) {
        out->close();
        ::unlink(target.c_str());
    }
    return error;
}

FileError copy_file_replacing(const std::string& source, const std::string& target) {
    FileError error = FileError::None;
    auto in = File::open(source, OpenMode::Read, &error);
    if (!in) return error;
    const auto replaced = replace_target(target, &error);
    if (!replaced) return error;
    // Asked before the rename, while the answer still tells a new target from an old one; only a
    // new one takes the source's mode below.
    const bool existed = file_exists(*replaced);
    static std::atomic<unsigned> counter{0};
    // The process id keeps two processes apart and the counter two calls in one process, so their
    // temporary names differ. The name extends the resolved target's, which keeps both in one
    // folder, as the rename needs.
    const std::string temp_path =
        *replaced + ".copy." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    auto out = create_temp(temp_path, *replaced, &error);
    if (!out) return error;
    error = copy_into(*in, *out, temp_path);
    // copy_into has already closed and removed the temporary file.
    if (error != FileError::None) return error;
    if (!existed && (error = take_source_mode(source, temp_path)) != FileError::None) {
        out->close();
        ::unlink(temp_path.c_str());
        return error;
    }
    return commit_replace(*out, temp_path, *replaced);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // stat follows symbolic links, so a link and its target count as the same file; if either path
    // is missing the answer is false.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool make_owner_writable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // chmod runs only when the bit is missing, for example 0444 to 0644.
    return (st.st_mode & S_IWUSR) != 0 ||
           ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

std::optional<uint64_t> file_size(const std::string& path) {
    struct stat st {};
    // A folder or device gives nothing, while an empty regular file gives 0.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace plat
