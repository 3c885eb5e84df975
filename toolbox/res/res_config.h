// What differs between the engine's build of the resource-file manager and the small libraries'.
#pragma once

#include <span>

#include "toolbox/types.h"

namespace toolbox {

struct ResConfig {
    // Types whose resources hold a whole BMP file image and load as a Picture_Rec.
    std::span<const Res_Type> picture_types;
    // Subtracted from (map length - 10 x (types - 1)) when counting the 78-byte references of a
    // format-1100 map: 10 in the engine's build, 26 in the small libraries'.
    u32 old_ref_count_bias = 10;
};

// The engine's manager: 20 picture types.
extern const ResConfig kEngineResConfig;
// The small libraries' manager: 18 picture types ('FODP' and 'FOPC' are plain data).
extern const ResConfig kSmallLibraryResConfig;

}  // namespace toolbox
