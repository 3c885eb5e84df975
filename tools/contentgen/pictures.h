// The pictures the engine takes from its own file.
#pragma once

#include <vector>

#include "platform/gfx/palette.h"
#include "toolbox/types.h"
#include "tools/contentgen/content_source.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/shapes.h"
#include "tools/rez/rez_lib.h"

namespace contentgen {

// The pictures the engine takes from its own file: list defaults, decor defaults, pathogen
// pictures, filter and heater frames, the layout editor and family tree frames.
void add_engine_pictures(const Content& content, std::vector<rez::Entry>& out);

}  // namespace contentgen
