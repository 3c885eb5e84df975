// Velomend.so: the installation upgrade library that an installer loads. Its exports.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "toolbox/res/res_config.h"
#include "upgrade/install.h"
#include "upgrade/install_lookup.h"
#include "upgrade/toolbox/small_toolbox.h"

namespace {

// The library's own toolbox (resource-file manager of the second build) lives while it is loaded.
__attribute__((constructor)) void velomend_loaded() {
    shim::Start_Small_Toolbox(toolbox::kSmallLibraryResConfig);
}

__attribute__((destructor)) void velomend_unloaded() {
    shim::Stop_Small_Toolbox();
}

std::string_view text_of(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// The size of the caller's buffer that FindLm fills, terminator included.
constexpr std::size_t kFolderBufferSize = 260;

}  // namespace

// Upgrades the installation from the new release's folder; `version_text` must be "1700".
// Returns 1 done, 2 no installation, 3 wrong version text, 6 a newer version is installed,
// 7 the version could not be recorded, 40 no disk space, 8 or 17-38 the file that failed.
extern "C" __attribute__((visibility("default"))) int32_t Upgrade_Version_Entry_Point(
    const char* source_folder, const char* version_text) {
    return upgrade::Upgrade_Version(text_of(source_folder), text_of(version_text));
}

// 1 when an installation's engine folder is found, else 0. The argument is not read.
extern "C" __attribute__((visibility("default"))) int32_t Is_LUMARIND_Installed(int32_t) {
    return upgrade::Find_Engine_Dir() ? 1 : 0;
}

// Copies the program folder into `buffer` (260 bytes) and returns 1; 0 with the buffer untouched
// when there is none or it does not fit.
extern "C" __attribute__((visibility("default"))) int32_t FindLm(char* buffer) {
    const auto folder = upgrade::Find_Program_Dir();
    if (buffer == nullptr || !folder || folder->size() >= kFolderBufferSize) return 0;
    std::memcpy(buffer, folder->c_str(), folder->size() + 1);
    return 1;
}
