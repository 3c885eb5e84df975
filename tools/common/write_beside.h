// Writing a whole file through a writer that takes a path, so that the file appears whole or not
// at all: beside it first, then under its name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace driver_files {

// Writes the file `path` through `write` (given the path to write, true when it wrote it all):
// under a name of its own beside `path` ("~LM" + `tag` + the process id and a count + ".tmp"),
// synced, then renamed to `path` in one step. What runs killed earlier left beside it goes first.
// On failure nothing is left and a file at `path` stays as it was. Empty when written, else why
// not (`needed`, the file's expected size, tells a full disk).
std::string write_beside(const std::string& path, const char* tag, uint64_t needed,
                         const std::function<bool(const std::string&)>& write);

}  // namespace driver_files
