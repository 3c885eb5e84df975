// Converting one item or aquarium file: its old container re-laid, then the conversion of its
// kind.
#pragma once

#include <string>

#include "toolbox/types.h"

namespace updater {

// Converts `file` (current afterwards) of type `file_type`, whose path is `path`: re-lays the
// records of a file that came in an old container format, then runs the conversion of its kind.
// 1 converted or nothing to do, 0 failed.
i32 Convert_File(toolbox::Res_Type file_type, i16 file, const std::string& path);
// The conversion of one kind: 1 (done, current already, or a type that is not converted) or 0.
i32 Convert_By_Kind(toolbox::Res_Type file_type, i16 file);

}  // namespace updater
