// The remembered import picture.
#include "tank/import_picture.h"

#include "toolbox/res/picture.h"

using toolbox::Free_Dib;
using toolbox::Load_Dib;

namespace tank {

namespace {

// Built on first use and empty until a path is set.
std::string& picture_path() {
    static std::string path;
    return path;
}

}  // namespace

bool Check_Import_Picture_File(const std::string& path) {
    // Loading the whole bitmap is the test, so it is freed at once.
    u8* dib = Load_Dib(path);
    if (dib == nullptr) return false;
    Free_Dib(dib);
    return true;
}

void Set_Import_Picture_Path(std::string_view path) {
    picture_path() = path;
}

// The reference follows later Set and Forget calls; copy it to keep a path.
const std::string& Get_Import_Picture_Path() {
    return picture_path();
}

void Forget_Import_Picture() {
    picture_path().clear();
}

}  // namespace tank
