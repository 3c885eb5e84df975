/*
 * Keeps one installed object per interface for the simulation to call through. Both pointers start
 * at do-nothing defaults and a null install restores them, so the getters dereference unchecked.
 */
#include "simulation/fish_looks.h"

namespace sim {

namespace {

FishFrames g_no_frames;
FishFrames* g_frames = &g_no_frames;
FishColourVariants g_no_variants;
FishColourVariants* g_variants = &g_no_variants;

}  // namespace

void Set_Fish_Frames(FishFrames* frames) {
    g_frames = frames != nullptr ? frames : &g_no_frames;
}

FishFrames& fish_frames() {
    return *g_frames;
}

void Set_Fish_Colour_Variants(FishColourVariants* variants) {
    g_variants = variants != nullptr ? variants : &g_no_variants;
}

FishColourVariants& fish_colour_variants() {
    return *g_variants;
}

}  // namespace sim
