// What the simulation asks of the layers above it about a fish's looks: frames and sprite
// geometry of the tank presentation, colour variants of the genetics. Each installs its own at
// registration; until then no frame is known (every frame is empty) and no variant is set.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

struct FishFrames {
    // Frame `step` of idle sequence `sequence` of the fish's current sprite set.
    void (*fish_frame)(Packed_Sprite& out, i16 fish, i16 sequence, i16 step);
    // The first frame rectangle of a species' young (life stage 2) or adult (3) sprite set.
    Rect16 (*species_first_frame)(i16 species, i16 life_stage);
    void (*fish_move_frame)(Packed_Sprite& out, i16 fish, i16 orientation, i16 frame);
    i16 (*fish_move_count)(i16 fish, i16 orientation);
    i16 (*bottom_limit_for_depth)(i16 depth);
    Rect16 (*scale_sprite_rect)(Point16 point, const Packed_Sprite& frame, u32 size);
    // Frame `frame` of the turn sequence of that turn direction, frame `step` of the swim sequence
    // of a heading, and the frames of the species' two extra sets (pause and swim of a fish in
    // special state 2). Missing getters give empty frames.
    void (*fish_turn_frame)(Packed_Sprite& out, i16 fish, i16 turn_dir, i16 frame) = nullptr;
    void (*fish_swim_frame)(Packed_Sprite& out, i16 fish, i16 heading, i16 step) = nullptr;
    void (*fish_extra_frame)(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) = nullptr;
    void (*fish_extra_frame2)(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) = nullptr;
    // The first adult frame's size of a species (0 x 0 when unknown).
    void (*type_frame_size)(i16 species, i16& width, i16& height) = nullptr;
    // A random picture of the food's picture set (none when it has no pictures).
    OffscreenRef (*food_picture)(i16 food) = nullptr;
    // Entry `step` of the species' adult move table 0 (idle) or 1 (swim) of the fish: the
    // picture index that step shows, -1 when unknown.
    i16 (*adult_step_frame)(i16 fish, i16 table, i16 step) = nullptr;
};
// Installs the presentation's frames (nullptr: none known); they outlive their installation.
void Set_Fish_Frames(const FishFrames* frames);
const FishFrames& fish_frames();

// Installs the genetics' colour-variant change (nullptr: none).
using ColourVariantSetter = void (*)(i16 fish, i16 variant);
void Set_Colour_Variant_Setter(ColourVariantSetter setter);

// The same by the names the simulation's code uses.
inline void Get_Fish_Frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    fish_frames().fish_frame(out, fish, sequence, step);
}
inline Rect16 Get_Species_First_Frame(i16 species, i16 life_stage) {
    return fish_frames().species_first_frame(species, life_stage);
}
inline void Get_Fish_Move_Frame(Packed_Sprite& out, i16 fish, i16 orientation, i16 frame) {
    fish_frames().fish_move_frame(out, fish, orientation, frame);
}
inline i16 Get_Fish_Move_Count(i16 fish, i16 orientation) {
    return fish_frames().fish_move_count(fish, orientation);
}
inline i16 Bottom_Limit_For_Depth(i16 depth) {
    return fish_frames().bottom_limit_for_depth(depth);
}
inline Rect16 Scale_Sprite_Rect(Point16 point, const Packed_Sprite& frame, u32 size) {
    return fish_frames().scale_sprite_rect(point, frame, size);
}
void Set_Fish_Colour_Variant(i16 fish, i16 variant);

// The optional getters above, each an empty frame, size or picture when not installed.
void Fish_Turn_Frame(Packed_Sprite& out, i16 fish, i16 turn_dir, i16 frame);
void Fish_Swim_Frame(Packed_Sprite& out, i16 fish, i16 heading, i16 step);
void Fish_Extra_Frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step);
void Fish_Extra_Frame2(Packed_Sprite& out, i16 fish, i16 sequence, i16 step);
void Fish_Type_Frame_Size(i16 species, i16& width, i16& height);
OffscreenRef Food_Picture(i16 food);
i16 Adult_Step_Frame(i16 fish, i16 table, i16 step);
