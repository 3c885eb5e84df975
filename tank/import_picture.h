// The bitmap file chosen for import as a backdrop: remembered by the import's opening when the
// file is no resource file but a picture that can be read.
#pragma once

#include <string>
#include <string_view>

namespace tank {

// True when `path` holds a bitmap the picture loader reads.
bool Check_Import_Picture_File(const std::string& path);
// Remembers the path (an empty one forgets it).
void Set_Import_Picture_Path(std::string_view path);
const std::string& Get_Import_Picture_Path();
// Forgets the picture file remembered for import.
void Forget_Import_Picture();

}  // namespace tank
