// Entry points that feed outside bytes to the resource-file parsers; shared by the libFuzzer
// targets and the bounded mutation test.
#pragma once

#include <span>
#include <string>

#include "toolbox/types.h"

namespace fuzz {

// Writes `data` as a file in `folder`, opens it as a resource file (converting old formats),
// reads every resource and string, writes it back and closes it.
void open_res_file(std::span<const u8> data, const std::string& folder);

// Parses `data` as a stored picture and as a BMP file, and writes the pictures back.
void read_picture(std::span<const u8> data);

}  // namespace fuzz
