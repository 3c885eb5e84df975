#include "simulation/fish_looks.h"

namespace {

// No presentation: every frame is empty.
const FishFrames kNoFrames{
    [](Packed_Sprite& out, i16, i16, i16) { out = Packed_Sprite{}; },
    [](i16, i16) { return Rect16{}; },
    [](Packed_Sprite& out, i16, i16, i16) { out = Packed_Sprite{}; },
    [](i16, i16) -> i16 { return 0; },
    [](i16) -> i16 { return 0; },
    [](Point16, const Packed_Sprite& frame, u32) { return frame.frame; },
};

const FishFrames* g_frames = &kNoFrames;
ColourVariantSetter g_colour_variant = nullptr;

}  // namespace

void Set_Fish_Frames(const FishFrames* frames) {
    g_frames = frames != nullptr ? frames : &kNoFrames;
}

const FishFrames& fish_frames() {
    return *g_frames;
}

void Set_Colour_Variant_Setter(ColourVariantSetter setter) {
    g_colour_variant = setter;
}

void Set_Fish_Colour_Variant(i16 fish, i16 variant) {
    if (g_colour_variant != nullptr) g_colour_variant(fish, variant);
}
