// A new folder of a test's own under the temporary folder: TMPDIR when it is set, else /tmp.
// `make test` sets TMPDIR to a memory file system, where the thousands of syncs of the write
// sweeps return at once instead of waiting for a disk; the writes and their order stay the same.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test_support {

// The folder made (its name begins with `prefix`), or "" when none could be made.
inline std::string make_temp_folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace test_support
