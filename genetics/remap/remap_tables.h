// The colour remap tables: one generated routine per colour variant id, from Macintosh palette
// index to Macintosh palette index (genetics/remap/data holds their source).
#pragma once

#include <span>

#include "toolbox/types.h"

namespace genetics {

using Remap_Routine = u8 (*)(u8 index);

struct Remap_Table_Entry {
    i16 variant_id;
    Remap_Routine routine;
};

// Every table, in ascending order of variant id.
std::span<const Remap_Table_Entry> Remap_Tables();

}  // namespace genetics
