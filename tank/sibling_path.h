// Names for the files that saving and exporting build beside their target before it is replaced.
#pragma once

#include <optional>
#include <string>

namespace tank {

// A path in the target's folder that no file has yet: "~LM" + `tag` + the process id + a counter
// + ".tmp"; nothing when a thousand such names are taken or the folder cannot be read.
std::optional<std::string> Fresh_Sibling_Path(const std::string& target, const char* tag);

}  // namespace tank
