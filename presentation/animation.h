// The animation tick: a few food pieces, scene objects and medicine ripples per worker turn,
// each list walked round-robin and resting after a full pass, and the occasional depth shuffle.
#pragma once

#include "model/world.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

// What moves things on their own: the simulation's swimming, food pieces and special objects.
// The quiet default moves nothing; until movers are installed the tank does not animate.
class TankMovers {
  public:
    virtual ~TankMovers() = default;
    // A fish's next frame and rectangle (a frame without a stream: nothing to draw).
    virtual void fish_tick(model::Scene_Object& /*object*/, toolbox::Packed_Sprite& /*frame*/,
                           toolbox::Rect16& /*rect*/, i16 /*index*/) {}
    // The same for a fish of growth stages, drawn from a picture (null: nothing to draw).
    virtual void staged_fish_tick(model::Scene_Object& /*object*/, model::OffscreenRef& /*picture*/,
                                  toolbox::Rect16& /*rect*/, i16 /*index*/) {}
    // One step of a food piece: its picture (null: nothing to draw) and rectangle; -2 when the
    // piece is finished, another nonzero value an error.
    virtual i16 move_food_piece(model::Food_Piece& /*piece*/, model::OffscreenRef& /*picture*/,
                                toolbox::Rect16& /*rect*/, i16 /*index*/) {
        return 0;
    }
    // Runs for every object visited; may switch a special accessory's animation on or off.
    virtual void special_contact(model::Scene_Object& /*object*/) {}
    // A special creature or object enters the tank at the point.
    virtual void add_tank_object(i16 /*object_id*/, toolbox::Point16 /*point*/, i16 /*depth*/) {}
};
// Installs the movers (nullptr: the quiet default); they outlive their installation.
void Set_Tank_Movers(TankMovers* movers);

constexpr i16 kFoodPiecesPerTick = 3;
constexpr i16 kSpritesPerTick = 5;
constexpr u64 kShuffleTicks = 600;

// One tick: 0, or 4001 when the turn must fail (a step's error the user chose to stop on).
i16 Animate_Tank();
i16 Animate_Food_Pieces();
i16 Animate_Sprites();
i16 Animate_Dropped_Items();
void Shuffle_Fish_Depth();
// One ripple step: 0 grown (`changed` its new half rectangle), -1 resting, -2 faded out.
i16 Step_Ripple(model::Drug_Tablet& tablet, toolbox::Rect16& changed);
// Draws the moved food piece at its new rectangle with its picture, which it keeps: the drawing
// error.
i16 Redraw_Food_Piece(i16 index, const model::OffscreenRef& picture, toolbox::Rect16 new_rect);
// Ticks until a list is next due: 0 when one is due now or in the middle of a pass; -1 when
// nothing in the tank animates or the tick would move nothing (names shown, no movers).
i64 Ticks_Until_Animation_Due();

}  // namespace presentation
