// Format recognition of resource files and conversion of formats 1000 and 1100 to format 1500.
#pragma once

#include <span>
#include <string_view>

#include "toolbox/types.h"

namespace toolbox {

enum class ResFormat { Refused, Format1000, Format1100, Format1500 };

// The format of a file from its first 256 bytes and the 16 bytes at its map offset.
ResFormat Recognise_Res_Format(std::span<const u8> first_bytes, std::span<const u8> map_start);

// Validates the file and converts an old format to format 1500: the converted file is written
// beside it as "~RES0000.tmp", synced and renamed over it, so that the file is either the old one
// or the converted one whatever stops the conversion; 1 usable as format 1500, 0 refused.
i16 Check_And_Convert_Res_File(std::string_view path);

}  // namespace toolbox
