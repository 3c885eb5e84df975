// The colour-variant dispatch: for a variant id, its remap table as 256 bytes in Mac palette
// order, which the sprite drawing applies to every pixel it writes while that variant is current.
#pragma once

#include "toolbox/types.h"

namespace toolbox {
class ColourVariantTables;
}

namespace genetics {

constexpr i16 kHighestVariantId = 3529;

// The table of a variant id; null for every number that names no table (negative numbers, ids
// above 3529 and the gaps between the ranges).
// Constant time: one comparison and one indexed read.
const u8* Colour_Variant_Table(i16 variant);

// Colour_Variant_Table as the sprite drawing asks for it (installed at registration).
toolbox::ColourVariantTables& Genetics_Colour_Variant_Tables();

}  // namespace genetics
