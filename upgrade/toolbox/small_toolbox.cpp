// The small libraries' toolbox layer over the engine's toolbox code.
#include "upgrade/toolbox/small_toolbox.h"

#include <charconv>

#include "platform/file.h"
#include "toolbox/context.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"

using toolbox::Clock_Seconds;
using toolbox::Close_Res_Manager;
using toolbox::Create_Res_File;
using toolbox::Destroy_Memory_Pool;
using toolbox::Init_Res_Manager;
using toolbox::Open_Res_File;

namespace shim {

void Start_Small_Toolbox(const toolbox::ResConfig& config) {
    // Set before the manager starts, so that any memory it takes from this context already falls
    // under these rules.
    toolbox::context().memory.rules = toolbox::kSmallLibraryMemoryRules;
    Init_Res_Manager(config);
}

void Stop_Small_Toolbox() {
    // Closed while the pool still exists; in the other order, any pool blocks the manager holds
    // would be gone before it closes.
    Close_Res_Manager();
    Destroy_Memory_Pool();
}

i16 Make_File_Spec(std::string_view path, File_Spec* location) {
    if (path.size() > kFileSpecMaxPath) return 0;
    location->volume = 0;
    location->directory = 0;
    // The designation keeps its own copy, so the caller's text need not outlive this call.
    location->path = std::string(path);
    return 1;
}

i16 Open_Res_File_Spec(const File_Spec& location) {
    return Open_Res_File(std::string_view(location.path));
}

void Create_Res_File_Spec(const File_Spec& location) {
    Create_Res_File(std::string_view(location.path));
}

i16 Delete_File_Spec(const File_Spec& location) {
    // An empty path gives 0 without reaching the file system.
    return !location.path.empty() && plat::remove_file(location.path) ? 1 : 0;
}

char* Short_To_Text(i32 value, char* text) {
    // Only the low half counts: 40000 becomes -25536, and 65541 becomes 5.
    const auto low = static_cast<i16>(static_cast<u16>(static_cast<u32>(value) & 0xFFFFu));
    // to_chars writes no terminator, so one byte is held back; the longest result, "-32768", fills
    // the other six exactly.
    char* end = std::to_chars(text, text + kShortTextBytes - 1, low).ptr;
    *end = '\0';
    return text;
}

void Get_Now_Seconds(Clock_Seconds* seconds) {
    *seconds = toolbox::now_clock_seconds().value_or(0xFFFFFFFFu);
}

}  // namespace shim
