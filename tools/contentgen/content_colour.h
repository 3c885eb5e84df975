// Colours as the content sources give them.
#pragma once

#include "platform/gfx/palette.h"
#include "tools/contentgen/content_source.h"

namespace contentgen {

// A colour from its JSON form [r, g, b]; ContentError when a part lies outside 0-255.
plat::Rgb rgb_of(const Json& triple);

}  // namespace contentgen
