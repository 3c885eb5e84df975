// Partial recomposition of the tank picture: when one scene object moves or changes its
// picture only the union of its old and new rectangles is rebuilt, layer by layer (background,
// food pieces, objects below, the object, objects above, medicine tablets, the shade of an unlit
// tank), and copied to the tank window.
#pragma once

#include "model/world.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

// The scene object at `index` moves to `new_rect` showing the packed frame `sprite`: 0 or the
// drawing error collected meanwhile. An index outside the list does nothing (0).
i16 Move_Sprite(i16 index, toolbox::Packed_Sprite sprite, toolbox::Rect16 new_rect,
                toolbox::Offscreen_Port* tank);
// The same for an object drawn from a picture, which becomes the object's picture.
i16 Redraw_Sprite(i16 index, const model::OffscreenRef& picture, toolbox::Rect16 new_rect,
                  toolbox::Offscreen_Port* tank);

// Draws the objects 1 .. index - 1 (below) or index + 1 .. end (above) that meet the area, each
// only where it meets it; pictures go through the mask, packed frames are clipped to the area.
void Draw_Sprites_Below(i16 index, toolbox::Rect16 area, toolbox::Region mask,
                        toolbox::Offscreen_Port* tank);
void Draw_Sprites_Above(i16 index, toolbox::Rect16 area, toolbox::Region mask,
                        toolbox::Offscreen_Port* tank);
// Draws one scene object where it meets the area (hidden objects never).
void Draw_Scene_Object(const model::Scene_Object& object, const toolbox::Rect16& area,
                       toolbox::Region mask, toolbox::Offscreen_Port* tank);
// Whether the object is drawn from its picture (every object but the fish drawn from frames).
bool Drawn_From_Picture(const model::Scene_Object& object);
// Writes `mark` into `marks` where Draw_Scene_Object would draw a shown object drawn from its
// picture (same area, marks of the tank's size).
void Mark_Pictured_Object(const model::Scene_Object& object, const toolbox::Rect16& area, u8 mark,
                          toolbox::Offscreen_Port* marks);
// The food pieces 0 .. count - 1 that meet the area, and one piece.
void Draw_Food_Pieces_In_Rect(i16 count, toolbox::Rect16 area, toolbox::Region mask,
                              toolbox::Offscreen_Port* tank);
void Draw_Food_Piece(const model::Food_Piece& piece, toolbox::Rect16 area, toolbox::Region mask,
                     toolbox::Offscreen_Port* tank);
// The lower half discs of the dissolving medicine tablets that meet the area, blended into the
// area (and the mask, when given) only.
void Draw_Dropped_Items_Over(toolbox::Rect16 area, toolbox::Region mask,
                             toolbox::Offscreen_Port* tank);

// The ring of a tablet of `radius` around `centre`, and its lower half (the painted half disc).
void Ripple_Rect(i16 radius, toolbox::Point16 centre, toolbox::Rect16& out);
void Ripple_Half_Rect(i16 radius, toolbox::Point16 centre, toolbox::Rect16& out);
// A pie segment of the oval in `rect` painted in the blending mode (highlight over foreground)
// into `target`, the current port kept.
void Paint_Shaded_Arc(toolbox::Rect16 rect, i16 start_angle, i16 arc_angle,
                      toolbox::Rgb48 highlight, toolbox::Rgb48 foreground,
                      toolbox::Offscreen_Port* target);

}  // namespace presentation
