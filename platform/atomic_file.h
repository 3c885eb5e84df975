// Whole-file reads and crash-safe whole-file replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Replaces (or creates) the file at `path` with `bytes` so that a reader sees either the old
// file or the complete new one, even after a crash: the bytes go to a new temporary file in the
// same folder (created with O_EXCL), are flushed with fsync, and the temporary file is renamed
// over `path`; the folder is flushed afterwards. The file stays what it was (see
// replace_target): a symbolic link stays a link and its file is replaced, the permission bits and
// group are kept, a file with other hard links is refused. False on failure, with the reason in
// `error` when given; the old file is then untouched and no temporary file is left behind.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                           std::string* error = nullptr);

// The outcome of reading a whole file.
struct FileRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Failed;
    std::string bytes;  // the contents when Ok
    std::string error;  // the reason when Failed
};

// Reads the whole file at `path`. A missing file (or a missing folder on the way) is Missing,
// not Failed, so that callers can treat it as empty.
FileRead read_whole_file(const std::filesystem::path& path);

}  // namespace plat
