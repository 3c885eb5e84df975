// Copying a whole file over another atomically, and the file facts an installer asks about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"

namespace plat {

// Copies `source` to `target`, replacing an existing target: the bytes go to a new temporary file
// in the target's folder, are flushed, and the temporary file is renamed over the target, so the
// target is either the old file or the complete copy. A target that exists stays what it was
// (see replace_target: links followed, permission bits and group kept, several hard links
// refused); a new one gets the source's permission bits and is writable by its owner. On failure
// the target is untouched and no temporary file stays.
FileError copy_file_replacing(const std::string& source, const std::string& target);

// Copies `source` to the new file `target`, which must not exist yet (it is created with O_EXCL):
// the copy gets the source's permission bits, is writable by its owner and is flushed to the
// disk. On failure no file is left at `target`.
FileError copy_file_new(const std::string& source, const std::string& target);

// True when both paths name one existing file (same device and inode).
bool same_file(const std::string& a, const std::string& b);

// Makes an existing file writable by its owner (clears "read-only"); false for a missing file.
bool make_owner_writable(const std::string& path);

// The size of an existing regular file; nothing when it cannot be read.
std::optional<uint64_t> file_size(const std::string& path);

}  // namespace plat
