// What the simulation asks of the layers above it about a fish's looks: frames and sprite
// geometry of the tank presentation, colour variants of the genetics. Each installs its own at
// registration; the quiet defaults know no frame (every frame is empty) and set no variant.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

class FishFrames {
  public:
    virtual ~FishFrames() = default;
    // Frame `step` of idle sequence `sequence` of the fish's current sprite set.
    virtual void fish_frame(toolbox::Packed_Sprite& out, i16 /*fish*/, i16 /*sequence*/,
                            i16 /*step*/) {
        out = toolbox::Packed_Sprite{};
    }
    // The first frame rectangle of a species' young (life stage 2) or adult (3) sprite set.
    virtual toolbox::Rect16 species_first_frame(i16 /*species*/, i16 /*life_stage*/) {
        return toolbox::Rect16{};
    }
    virtual void fish_move_frame(toolbox::Packed_Sprite& out, i16 /*fish*/, i16 /*orientation*/,
                                 i16 /*frame*/) {
        out = toolbox::Packed_Sprite{};
    }
    virtual i16 fish_move_count(i16 /*fish*/, i16 /*orientation*/) { return 0; }
    virtual i16 bottom_limit_for_depth(i16 /*depth*/) { return 0; }
    virtual toolbox::Rect16 scale_sprite_rect(toolbox::Point16 /*point*/,
                                              const toolbox::Packed_Sprite& frame, u32 /*size*/) {
        return frame.frame;
    }
    // Frame `frame` of the turn sequence of that turn direction, frame `step` of the swim sequence
    // of a heading, and the frames of the species' two extra sets (pause and swim of a fish in
    // special state 2).
    virtual void fish_turn_frame(toolbox::Packed_Sprite& out, i16 /*fish*/, i16 /*turn_dir*/,
                                 i16 /*frame*/) {
        out = toolbox::Packed_Sprite{};
    }
    virtual void fish_swim_frame(toolbox::Packed_Sprite& out, i16 /*fish*/, i16 /*heading*/,
                                 i16 /*step*/) {
        out = toolbox::Packed_Sprite{};
    }
    virtual void fish_extra_frame(toolbox::Packed_Sprite& out, i16 /*fish*/, i16 /*sequence*/,
                                  i16 /*step*/) {
        out = toolbox::Packed_Sprite{};
    }
    virtual void fish_extra_frame2(toolbox::Packed_Sprite& out, i16 /*fish*/, i16 /*sequence*/,
                                   i16 /*step*/) {
        out = toolbox::Packed_Sprite{};
    }
    // The first adult frame's size of a species (0 x 0 when unknown).
    virtual void type_frame_size(i16 /*species*/, i16& width, i16& height) {
        width = 0;
        height = 0;
    }
    // A random picture of the food's picture set (none when it has no pictures).
    virtual model::OffscreenRef food_picture(i16 /*food*/) { return nullptr; }
    // Entry `step` of the species' adult move table 0 (idle) or 1 (swim) of the fish: the
    // picture index that step shows, -1 when unknown.
    virtual i16 adult_step_frame(i16 /*fish*/, i16 /*table*/, i16 /*step*/) { return -1; }
};
// Installs the presentation's frames (nullptr: the quiet default); they outlive their
// installation.
void Set_Fish_Frames(FishFrames* frames);
FishFrames& fish_frames();

// A fish's colour variant, which the genetics keep in its scene object's sprite.
class FishColourVariants {
  public:
    virtual ~FishColourVariants() = default;
    virtual void set_variant(i16 /*fish*/, i16 /*variant*/) {}
};
// Installs the genetics' colour variants (nullptr: the quiet default, which sets none).
void Set_Fish_Colour_Variants(FishColourVariants* variants);
FishColourVariants& fish_colour_variants();

// The same by the names the simulation's code uses.
inline void Get_Fish_Frame(toolbox::Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    fish_frames().fish_frame(out, fish, sequence, step);
}
inline toolbox::Rect16 Get_Species_First_Frame(i16 species, i16 life_stage) {
    return fish_frames().species_first_frame(species, life_stage);
}
inline void Get_Fish_Move_Frame(toolbox::Packed_Sprite& out, i16 fish, i16 orientation, i16 frame) {
    fish_frames().fish_move_frame(out, fish, orientation, frame);
}
inline i16 Get_Fish_Move_Count(i16 fish, i16 orientation) {
    return fish_frames().fish_move_count(fish, orientation);
}
inline i16 Bottom_Limit_For_Depth(i16 depth) {
    return fish_frames().bottom_limit_for_depth(depth);
}
inline toolbox::Rect16 Scale_Sprite_Rect(toolbox::Point16 point,
                                         const toolbox::Packed_Sprite& frame, u32 size) {
    return fish_frames().scale_sprite_rect(point, frame, size);
}
inline void Fish_Turn_Frame(toolbox::Packed_Sprite& out, i16 fish, i16 turn_dir, i16 frame) {
    fish_frames().fish_turn_frame(out, fish, turn_dir, frame);
}
inline void Fish_Swim_Frame(toolbox::Packed_Sprite& out, i16 fish, i16 heading, i16 step) {
    fish_frames().fish_swim_frame(out, fish, heading, step);
}
inline void Fish_Extra_Frame(toolbox::Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    fish_frames().fish_extra_frame(out, fish, sequence, step);
}
inline void Fish_Extra_Frame2(toolbox::Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    fish_frames().fish_extra_frame2(out, fish, sequence, step);
}
inline void Fish_Type_Frame_Size(i16 species, i16& width, i16& height) {
    fish_frames().type_frame_size(species, width, height);
}
inline model::OffscreenRef Food_Picture(i16 food) {
    return fish_frames().food_picture(food);
}
inline i16 Adult_Step_Frame(i16 fish, i16 table, i16 step) {
    return fish_frames().adult_step_frame(fish, table, step);
}
inline void Set_Fish_Colour_Variant(i16 fish, i16 variant) {
    fish_colour_variants().set_variant(fish, variant);
}

}  // namespace sim
