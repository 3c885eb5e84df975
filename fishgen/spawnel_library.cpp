// Spawnel.so: the fish generator library that set-up programs load. Its exports.
#include <cstdint>
#include <string_view>

#include "fishgen/entry_points.h"
#include "toolbox/res/res_config.h"
#include "upgrade/toolbox/small_toolbox.h"

namespace {

// The library's resource-file manager (the engine's build) starts when it is loaded and is
// never closed.
__attribute__((constructor)) void spawnel_loaded() {
    shim::Start_Small_Toolbox(toolbox::kEngineResConfig);
}

std::string_view text_of(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

}  // namespace

// Writes a fish file of newly generated fish of the species in the fish-type file `source`.
// `fish_name` is the file's name in the Items folder, or its full path when `full_path` is
// "TRUE"; with `save_as` "TRUE" the user picks the destination. `count` is 2..21 (21: 20 fish
// and the species' eggs). Returns 1 written, 2 the fish file cannot be made, 3 the fish-type file
// cannot be opened, 4 Save As cancelled, 6 the generation failed (no file is left), 8 a bad
// count. The fourth text is not read.
extern "C" __attribute__((visibility("default"))) int32_t Generate_Fish_Entry_Point(
    const char* source, const char* fish_name, const char* full_path, const char*,
    const char* save_as, const char* count) {
    return fishgen::Generate_Fish_Entry(text_of(source), text_of(fish_name), text_of(full_path),
                                        text_of(save_as), text_of(count));
}

// Copies the item file `source` to where the user picks in the Save As dialog (starting in the
// Items folder with `file_name` proposed): 1 when copied, else 0. The last four arguments are
// not read.
extern "C" __attribute__((visibility("default"))) int32_t File_Copy_Entry_Point(
    const char* source, const char* file_name, const char*, const char*, const char*, const char*) {
    return fishgen::File_Copy_Entry(text_of(source), text_of(file_name));
}

// 1 when the user's language is Japanese, else 0. The argument is not read.
extern "C" __attribute__((visibility("default"))) int32_t Is_Japanese_Operating_System(int32_t) {
    return fishgen::Is_Japanese_System();
}
