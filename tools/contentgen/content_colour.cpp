// Colours as the content sources give them.
#include "tools/contentgen/content_colour.h"

#include "tools/contentgen/entries.h"

namespace contentgen {

plat::Rgb rgb_of(const Json& triple) {
    auto part = [&](int i) { return static_cast<u8>(int_in(triple.at(i), 0, 255, "colour")); };
    return {part(0), part(1), part(2)};
}

}  // namespace contentgen
