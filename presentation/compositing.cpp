// Rebuilding the part of the tank picture that one moved or changed object touches.
#include "presentation/compositing.h"

#include <optional>

#include "model/scene_list.h"
#include "presentation/tank_off_screen.h"
#include "simulation/fish_traits.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/region.h"
#include "toolbox/draw/sprite.h"

using sim::Is_Fish_Species_3400;

using model::Drug_Record;
using model::Drug_Tablet;
using model::Food_Piece;
using model::FoodPieceList;
using model::kSceneBackground;
using model::kSceneFish;
using model::OffscreenRef;
using model::Scene_Object;
using model::SceneList;
using model::World;
using model::world;
using toolbox::BlackOnWhiteScope;
using toolbox::Copy_Offscreen_Bits;
using toolbox::CurrentPortScope;
using toolbox::Draw_Packed_Picture;
using toolbox::Fill_Offscreen;
using toolbox::Get_Clip_Region;
using toolbox::Get_Draw_Error;
using toolbox::Intersect_Rect;
using toolbox::kCopyOpaque;
using toolbox::kCopyTransparent;
using toolbox::kModeBlend;
using toolbox::Make_Sprite_Scale_Tables;
using toolbox::Map_Rect;
using toolbox::Mark_Pixel_Maps;
using toolbox::New_Region;
using toolbox::Offscreen_Port;
using toolbox::OwnedRegion;
using toolbox::Packed_Sprite;
using toolbox::Paint_Arc;
using toolbox::Point16;
using toolbox::Port_Pixel_Map;
using toolbox::Rect16;
using toolbox::Region;
using toolbox::Reset_Pen;
using toolbox::Rgb48;
using toolbox::Sect_Region;
using toolbox::Set_Back_Color;
using toolbox::Set_Clip_Region;
using toolbox::Set_Fore_Color;
using toolbox::Set_Highlight_Color;
using toolbox::Set_Pen_Mode;
using toolbox::Set_Rect_Region;
using toolbox::Union_Rect;
using toolbox::Union_Region;

namespace presentation {

namespace {

using model::kHiddenPose;

// A new region covering `rect`.
OwnedRegion rect_region(const Rect16& rect) {
    OwnedRegion region(New_Region());
    Set_Rect_Region(region.get(), &rect);
    return region;
}

Offscreen_Port* background_picture() {
    const SceneList& scene = world().scene;
    // When entry 0 is not a background the result is null, and rebuild_below then lays no
    // background under the other layers.
    if (scene.count() == 0 || scene[0].type != kSceneBackground) return nullptr;
    return scene[0].picture.get();
}

// Copies `from` of the picture onto `onto` of the tank (transparent, scaled) through the mask.
void copy_picture(Offscreen_Port* picture, const Rect16& from, Offscreen_Port* tank,
                  const Rect16& onto, i16 mode, Region mask) {
    Copy_Offscreen_Bits(picture->pixel_map, tank->pixel_map, &from, &onto, mode, mask);
}

// Copies the part of a picture placed at `rect` that meets the area; with a mark of 0..255 the
// pixels it would write take the mark instead.
void copy_placed_picture(Offscreen_Port* picture, const Rect16& rect, const Rect16& area,
                         Region mask, int mark, Offscreen_Port* tank) {
    Rect16 part;
    if (picture == nullptr || !Intersect_Rect(&rect, &area, &part)) return;
    Rect16 from = part;
    // Turns the visible part into the picture's own coordinates, scaling as it goes. For a picture
    // 100 wide placed from 100 to 300, a part from 150 to 200 comes from columns 25 to 50.
    Map_Rect(&from, &rect, &picture->port_rect);
    // A negative mark means ordinary drawing; marking does not use the mask.
    if (mark < 0) {
        copy_picture(picture, from, tank, part, kCopyTransparent, mask);
    } else {
        Mark_Pixel_Maps(Port_Pixel_Map(picture), Port_Pixel_Map(tank), &from, &part,
                        static_cast<u8>(mark));
    }
}

void draw_packed(const Scene_Object& object, const Packed_Sprite& sprite, const Rect16& rect,
                 Rect16 clip, Offscreen_Port* tank) {
    const i32 width = sprite.frame.right - sprite.frame.left;
    const i32 height = sprite.frame.bottom - sprite.frame.top;
    if (width <= 0 || height <= 0 || sprite.stream == nullptr) return;
    // The tables are not passed on to the drawing call, so they must be made for this rectangle
    // and frame size just before it. The size check above keeps empty frames away from the
    // scaling.
    Make_Sprite_Scale_Tables(&rect, width, height);
    Draw_Packed_Picture(object.colour_variant, &sprite, Port_Pixel_Map(tank), &rect, &clip);
}

void draw_range(i16 first, i16 end, const Rect16& area, Region mask, Offscreen_Port* tank) {
    const SceneList& scene = world().scene;
    // Entry 0 is left to the background copy. Rising order puts later entries in front of earlier
    // ones.
    for (i16 i = std::max<i16>(first, 1); i < end && i < scene.count(); ++i)
        Draw_Scene_Object(scene[i], area, mask, tank);
}

// The layers of `area` up to the changed object (background, food pieces, objects below).
void rebuild_below(i16 index, const Rect16& area, Region exact, Offscreen_Port* tank) {
    // The opaque copy comes first, because it replaces the old pixels; the layers after it are
    // drawn over it from back to front, with food pieces behind the scene objects.
    if (Offscreen_Port* background = background_picture())
        copy_picture(background, area, tank, area, kCopyOpaque, exact);
    Draw_Food_Pieces_In_Rect(world().food_pieces.count(), area, exact, tank);
    Draw_Sprites_Below(index, area, exact, tank);
}

// The layers above the changed object, then the area shown in the tank window.
void rebuild_above(i16 index, const Rect16& area, Region exact, Offscreen_Port* tank) {
    Draw_Sprites_Above(index, area, exact, tank);
    Draw_Dropped_Items_Over(area, exact, tank);
    // The fill for a lamp that is off comes after the last layer, so it applies to the whole
    // rebuilt region. The window is copied to last and so never shows a half-built picture.
    if (world().light.lamp_on == 0) Fill_Offscreen(tank, exact);
    if (Offscreen_Port* window = world().display.window_port.get())
        Copy_Offscreen_Bits(tank->pixel_map, window->pixel_map, &area, &area, kCopyOpaque, exact);
}

// The tank clipped to the area being rebuilt (and its mask) while ripples are painted: a ripple
// is painted whole and blends what lies under it, so a pixel outside the area, which was not
// rebuilt, would be blended once more and drift towards the medicine's colour.
class RebuiltAreaClip {
  public:
    RebuiltAreaClip(Offscreen_Port* tank, const Rect16& area, Region mask)
        : keep_(tank), saved_(New_Region()) {
        // keep_ has already made the tank the current port, so it is the tank's clip that is saved
        // here and replaced below. A missing or empty mask leaves the area alone as the clip.
        Get_Clip_Region(saved_.get());
        const OwnedRegion clip = rect_region(area);
        if (mask != nullptr && mask->handle) Sect_Region(clip.get(), mask, clip.get());
        Set_Clip_Region(clip.get());
    }
    // The body runs before the members are destroyed, so the clip goes back to the tank while it
    // is still the current port.
    ~RebuiltAreaClip() { Set_Clip_Region(saved_.get()); }
    RebuiltAreaClip(const RebuiltAreaClip&) = delete;
    RebuiltAreaClip& operator=(const RebuiltAreaClip&) = delete;

  private:
    const CurrentPortScope keep_;
    const OwnedRegion saved_;
};

// Runs one recomposition of the object at `index` moving to `new_rect`; `draw_object` draws it.
// Off the screen only the object's place changes (the picture is rebuilt when it is back).
template <class DrawObject>
bool recompose(i16 index, const Rect16& new_rect, Offscreen_Port* tank, DrawObject draw_object) {
    // On false the callers leave the object's sprite or picture as it was.
    Scene_Object* object = world().scene.get(index);
    if (object == nullptr || tank == nullptr) return false;
    if (Put_Off_Tank_Drawing()) {
        // Returning true here still lets the callers store the new sprite or picture, so a later
        // rebuild draws the object as it should now look.
        object->rect = new_rect;
        return true;
    }
    const CurrentPortScope keep(tank);
    const BlackOnWhiteScope colours;
    Rect16 area;
    // The area is the box around both rectangles, while `exact` is just their union. After a
    // diagonal move the box has corners that belong to neither, and the mask keeps the background
    // and picture copies out of them.
    Union_Rect(&new_rect, &object->rect, &area);
    const OwnedRegion old_part = rect_region(object->rect);
    const OwnedRegion new_part = rect_region(new_rect);
    const OwnedRegion exact(New_Region());
    Union_Region(old_part.get(), new_part.get(), exact.get());
    rebuild_below(index, area, exact.get(), tank);
    // Drawn between the two halves of the rebuild, which both leave out this index, so the object
    // keeps its depth.
    draw_object(*object);
    rebuild_above(index, area, exact.get(), tank);
    // Updated last, since the area and the old part were worked out from the previous rectangle.
    object->rect = new_rect;
    return true;
}

}  // namespace

void Draw_Scene_Object(const Scene_Object& object, const Rect16& area, Region mask,
                       Offscreen_Port* tank) {
    if (object.pose == kHiddenPose) return;
    Rect16 part;
    if (!Intersect_Rect(&object.rect, &area, &part)) return;
    if (!Drawn_From_Picture(object)) {
        Rect16 clip = part;
        // The clip of a packed sprite is given in the frame's coordinates, so the visible part is
        // mapped from the object's rectangle to the frame.
        Map_Rect(&clip, &object.rect, &object.sprite.frame);
        draw_packed(object, object.sprite, object.rect, clip, tank);
        return;
    }
    copy_placed_picture(object.picture.get(), object.rect, area, mask, -1, tank);
}

void Mark_Pictured_Object(const Scene_Object& object, const Rect16& area, u8 mark,
                          Offscreen_Port* marks) {
    if (object.pose != kHiddenPose)
        copy_placed_picture(object.picture.get(), object.rect, area, nullptr, mark, marks);
}

bool Drawn_From_Picture(const Scene_Object& object) {
    // step_object makes the same distinction when it chooses a mover, so a fish is drawn from the
    // kind of image its mover supplied. The two must stay in step.
    return object.type != kSceneFish || Is_Fish_Species_3400(object.index);
}

void Draw_Sprites_Below(i16 index, Rect16 area, Region mask, Offscreen_Port* tank) {
    // The end is exclusive, so the object itself is left out: for index 5 this draws 1 to 4, and
    // Draw_Sprites_Above starts at 6.
    draw_range(1, index, area, mask, tank);
}

void Draw_Sprites_Above(i16 index, Rect16 area, Region mask, Offscreen_Port* tank) {
    draw_range(static_cast<i16>(index + 1), world().scene.count(), area, mask, tank);
}

void Draw_Food_Pieces_In_Rect(i16 count, Rect16 area, Region mask, Offscreen_Port* tank) {
    const FoodPieceList& pieces = world().food_pieces;
    // A count larger than the list is harmless; the loop stops at the last piece.
    for (i16 i = 0; i < count && i < pieces.count(); ++i)
        Draw_Food_Piece(pieces[i], area, mask, tank);
}

void Draw_Food_Piece(const Food_Piece& piece, Rect16 area, Region mask, Offscreen_Port* tank) {
    copy_placed_picture(piece.picture.get(), piece.rect, area, mask, -1, tank);
}

void Ripple_Rect(i16 radius, Point16 centre, Rect16& out) {
    out = {static_cast<i16>(centre.v - radius), static_cast<i16>(centre.h - radius),
           static_cast<i16>(centre.v + radius), static_cast<i16>(centre.h + radius)};
}

void Ripple_Half_Rect(i16 radius, Point16 centre, Rect16& out) {
    // Covers the half below the centre. For a centre at v 100, h 50 and a radius of 8 it is top
    // 100, left 42, bottom 108, right 58, where Ripple_Rect has its top at 92.
    out = {centre.v, static_cast<i16>(centre.h - radius), static_cast<i16>(centre.v + radius),
           static_cast<i16>(centre.h + radius)};
}

void Paint_Shaded_Arc(Rect16 rect, i16 start_angle, i16 arc_angle, Rgb48 highlight,
                      Rgb48 foreground, Offscreen_Port* target) {
    const CurrentPortScope keep(target);
    const Rgb48 white{0xFFFF, 0xFFFF, 0xFFFF}, black{};
    Set_Highlight_Color(&highlight);
    Set_Fore_Color(&foreground);
    Set_Back_Color(&white);
    Set_Pen_Mode(kModeBlend);
    Paint_Arc(&rect, start_angle, arc_angle);
    // The foreground and pen are put back, as later drawing in the same port would otherwise
    // inherit the medicine's colour and the blend mode. The back colour stays white.
    Set_Fore_Color(&black);
    Reset_Pen();
}

void Draw_Dropped_Items_Over(Rect16 area, Region mask, Offscreen_Port* tank) {
    const World& w = world();
    std::optional<RebuiltAreaClip> clip;
    for (i16 i = 0; i < w.tablets.count(); ++i) {
        const Drug_Tablet& tablet = w.tablets[i];
        Rect16 half, ring, part;
        Ripple_Half_Rect(tablet.radius, tablet.position, half);
        if (!Intersect_Rect(&half, &area, &part)) continue;
        // The clip is set up at the first ripple that meets the area and then serves the rest
        // until the function returns; with no such ripple the port is not touched.
        if (!clip) clip.emplace(tank, area, mask);
        Ripple_Rect(tablet.radius, tablet.position, ring);
        const Drug_Record* drug = w.drugs.get(tablet.medicine);
        // The arc is laid out in the full ring rectangle, but 180 degrees from 90 paints the half
        // below the centre, the same half tested against the area above. An unknown medicine gives
        // a black foreground.
        Paint_Shaded_Arc(ring, 90, 180, tablet.colour, drug ? drug->colour : Rgb48{}, tank);
    }
}

i16 Move_Sprite(i16 index, Packed_Sprite sprite, Rect16 new_rect, Offscreen_Port* tank) {
    if (recompose(index, new_rect, tank, [&](const Scene_Object& object) {
            // The clip is the whole frame, because the new rectangle lies entirely within the
            // rebuilt area. The object keeps its old sprite until the recomposition has succeeded.
            draw_packed(object, sprite, new_rect, sprite.frame, tank);
        }))
        world().scene.get(index)->sprite = sprite;
    return Get_Draw_Error();
}

i16 Redraw_Sprite(i16 index, const OffscreenRef& picture, Rect16 new_rect, Offscreen_Port* tank) {
    if (recompose(index, new_rect, tank, [&](const Scene_Object&) {
            // A null picture draws nothing, so the rebuild wipes the object from the tank, and the
            // null is then stored. No mask is needed, as the new rectangle is part of the rebuilt
            // region.
            if (Offscreen_Port* p = picture.get())
                copy_picture(p, p->port_rect, tank, new_rect, kCopyTransparent, nullptr);
        }))
        world().scene.get(index)->picture = picture;
    return Get_Draw_Error();
}

}  // namespace presentation
