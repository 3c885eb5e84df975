// Entries of the scene, process, food-piece and tablet lists.
#pragma once

#include "model/basic_types.h"
#include "model/owned_refs.h"
#include "toolbox/memory.h"

namespace model {

struct Food_Piece;

// Scene-object types.
constexpr i16 kSceneBackground = 1;
constexpr i16 kSceneFilter = 3;
constexpr i16 kSceneFish = 4;
constexpr i16 kScenePlant = 6;
constexpr i16 kSceneAccessory = 8;
constexpr i16 kSceneEgg = 9;

// Flags of a scene object's `mover`.
constexpr i16 kMoverFood = 1;
constexpr i16 kMoverPaired = 2;
constexpr i16 kMoverCoupled = 4;
constexpr i16 kMoverDead = 8;
constexpr i16 kMoverFree = 16;
constexpr i16 kMoverWandering = 32;

// The pose of a scene object that is not drawn.
constexpr u16 kHiddenPose = 65535;

// The packed frame a fish is drawn from (the drawing layer's Packed_Sprite). The stream belongs
// to the species' sprite set, never to the object.
struct Scene_Object {
    u8 active = 0;
    i16 type = 0;
    i16 index = 0;  // the object's index in its own table
    toolbox::Rect16 rect;
    toolbox::Point16 point;
    i16 depth = 0;  // 0..400; the list is sorted by it, ascending
    OffscreenRef picture;
    i16 move_state = 0;
    u16 step = 0;
    u8 sideways = 0;
    i16 step_limit = 0;
    i16 speed = 0;
    i16 brake_step = 0;
    i16 orientation = 0;
    i16 heading = 0;
    i16 turn_dir = 0;
    u8 need_move = 0;
    toolbox::Point16 target;
    i16 mover = kMoverFree;
    LinkRef link;
    toolbox::Rect16 approach_rect;
    Food_Piece* held_piece = nullptr;  // the piece it heads for; pieces never move in memory
    u16 wander_count = 0;
    toolbox::Packed_Sprite sprite;
    u8 level_only = 0;
    i16 colour_variant = kNoIndex;
    u16 pose = 0;  // kHiddenPose: not drawn
};

// Process kinds.
constexpr i16 kProcessTank = 2;
constexpr i16 kProcessFilter = 3;
constexpr i16 kProcessFish = 4;
constexpr i16 kProcessFood = 5;
constexpr i16 kProcessPlant = 6;
constexpr i16 kProcessDrug = 7;
constexpr i16 kProcessAccessory = 8;
constexpr i16 kProcessEgg = 9;
constexpr i16 kProcessWaste = 10;
constexpr i16 kProcessZoneGroup = 12;
constexpr i16 kProcessBroodGroup = 13;
constexpr i16 kProcessLetter = 14;

struct Process_Entry {
    i16 kind = 0;
    i16 sub_kind = 0;
    i16 index = 0;
    i16 value = 0;
    LinkRef link;      // the entry owns its link record
    u32 last_run = 0;  // Clock_Seconds
};

struct Food_Piece {
    u8 active = 0;
    u16 eaters = 0;
    i16 food = kNoIndex;
    i16 amount = 0;
    toolbox::Rect16 rect;
    toolbox::Point16 position;
    OffscreenRef picture;
    i16 phase = 0;  // 0 drifting, 1 sinking, 2 resting
    i16 step = 0;
    i16 step_limit = 0;
    i16 size_v = 0;
    i16 size_h = 0;
};

struct Drug_Tablet {
    i16 medicine = kNoIndex;
    i16 radius = 0;
    toolbox::Point16 position;
    toolbox::Rgb48 colour;
    u16 fade_step = 0;
    u16 toggle = 0;
};

void Clear_Process_Entry(Process_Entry& entry);
void Init_Scene_Object(Scene_Object& object);
void Init_Food_Piece(Food_Piece& piece);
void Init_Drug_Tablet(Drug_Tablet& tablet);

}  // namespace model
