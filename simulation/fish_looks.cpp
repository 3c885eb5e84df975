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

namespace {

void frame_or_empty(void (*getter)(Packed_Sprite&, i16, i16, i16), Packed_Sprite& out, i16 fish,
                    i16 sequence, i16 step) {
    if (getter != nullptr) {
        getter(out, fish, sequence, step);
    } else {
        out = Packed_Sprite{};
    }
}

}  // namespace

void Fish_Turn_Frame(Packed_Sprite& out, i16 fish, i16 turn_dir, i16 frame) {
    frame_or_empty(g_frames->fish_turn_frame, out, fish, turn_dir, frame);
}

void Fish_Swim_Frame(Packed_Sprite& out, i16 fish, i16 heading, i16 step) {
    frame_or_empty(g_frames->fish_swim_frame, out, fish, heading, step);
}

void Fish_Extra_Frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    frame_or_empty(g_frames->fish_extra_frame, out, fish, sequence, step);
}

void Fish_Extra_Frame2(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    frame_or_empty(g_frames->fish_extra_frame2, out, fish, sequence, step);
}

void Fish_Type_Frame_Size(i16 species, i16& width, i16& height) {
    width = 0;
    height = 0;
    if (g_frames->type_frame_size != nullptr) g_frames->type_frame_size(species, width, height);
}

OffscreenRef Food_Picture(i16 food) {
    return g_frames->food_picture != nullptr ? g_frames->food_picture(food) : nullptr;
}

i16 Adult_Step_Frame(i16 fish, i16 table, i16 step) {
    return g_frames->adult_step_frame != nullptr ? g_frames->adult_step_frame(fish, table, step)
                                                 : i16{-1};
}
