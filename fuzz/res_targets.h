// Entry points that feed outside bytes to the resource-file parsers; shared by the libFuzzer
// targets and the bounded mutation test.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "toolbox/types.h"

namespace fuzz {

// Writes `data` as a file in `folder`, opens it as a resource file (converting old formats),
// reads every resource and string, writes it back and closes it. Returns how many more pool blocks
// are held after closing than before (a leak when not 0); the pool is then destroyed.
size_t open_res_file(std::span<const u8> data, const std::string& folder);

// Parses `data` as a stored picture and as a BMP file, and writes the pictures back. Returns how
// many more pool blocks are held afterwards than before (a leak when not 0).
size_t read_picture(std::span<const u8> data);

}  // namespace fuzz
