// Small pictures drawn with Cairo: a single egg at each development stage and a clutch for the
// lists, food pieces by food, and tablets.
#pragma once

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/surface.h"

namespace contentgen {

// Side of the single-egg picture the engine scatters into a clutch picture.
constexpr int kEggSide = 6;
// One egg at development `stage` of `stages` (0 freshly laid: clear with a yolk; later stages
// show the eyes and the curled young).
Surface egg_surface(int stage, int stages);
// A clutch of eggs laid in a width x height picture (the list picture).
Surface clutch_surface(int width, int height);

// Food piece `index` of a food, by its `file` kind (flakes, granules, worms, shrimp, tablets...)
// in its colour; the pieces of an animated food wriggle from one index to the next.
Surface food_piece_surface(const Json& food, int index);
// The food's list picture: a small heap of its pieces.
Surface food_heap_surface(const Json& food, int width, int height);

// Scored tablets of a medicine's colour.
Surface tablets_surface(const Rgba& colour, int width, int height);

}  // namespace contentgen
