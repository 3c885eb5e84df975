// The pattern lookup: a pattern code's sprite set (a pattern cache slot) and colour variant id.
#pragma once

#include "toolbox/types.h"

namespace genetics {

constexpr u16 kNoColourVariant = 0xFFFF;

// Writes the set, then the variant (kNoColourVariant for none), for any 32-bit code; always 0.
// Reads only constant data.
i16 Lookup_Phenotype_Code(u32 code, u16& set, u16& variant);

}  // namespace genetics
