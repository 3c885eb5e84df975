// Name balloons: placement, outline and drawing.
#include "presentation/name_labels.h"

#include <vector>

#include "simulation/staged/relations.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/region.h"
#include "toolbox/draw/text.h"
#include "toolbox/errors.h"
#include "toolbox/memory.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Report_Error;
using toolbox::Res_Type;

using sim::Fish_Carry_Point;

using model::Egg_Record;
using model::Fish_Record;
using model::kNoIndex;
using model::kSceneEgg;
using model::kSceneFish;
using model::Scene_Object;
using model::World;
using model::world;
using toolbox::CurrentPortScope;
using toolbox::Draw_PString;
using toolbox::Get_Port_Font_Height;
using toolbox::Get_PString_Width;
using toolbox::Intersect_Rect;
using toolbox::Move_Pen_To;
using toolbox::New_Region;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect;
using toolbox::Offset_Region;
using toolbox::OwnedRegion;
using toolbox::Paint_Region;
using toolbox::Point16;
using toolbox::Rect_In_Region;
using toolbox::Region;
using toolbox::Region_Frame;
using toolbox::Reset_Pen;
using toolbox::Rgb48;
using toolbox::Set_Back_Color;
using toolbox::Set_Fore_Color;
using toolbox::Set_Rect_Region;
using toolbox::Union_Region;

namespace presentation {

namespace {

using model::kHiddenPose;
constexpr Res_Type kFishHeader = Four_CC("FshH");
constexpr Res_Type kEggHeader = Four_CC("EggH");
constexpr Rgb48 kBalloonFill{49151, 47117, 46645};
constexpr Rgb48 kBlack{0, 0, 0};
constexpr Rgb48 kWhite{65535, 65535, 65535};
constexpr i16 kCarryJitter = 10;

// The name at the start of the header resource: 0 or the loader's error.
i16 load_name(Res_Type type, u16 id, std::vector<u8>& name) {
    // The name comes out as a length byte followed by the text, the form the PString calls take.
    // On an error `name` keeps its former content.
    Mem_Handle header = nullptr;
    if (const i16 e = Load_Res_By_Id(&header, type, static_cast<i16>(id)); e != 0) return e;
    // An empty header is an empty name; a length beyond the header is cut to it.
    const u32 size = Get_Handle_Size(header);
    // One byte of the size is the length byte itself: a 20-byte header that claims 200 characters
    // yields 19. With size 0 the first byte is not read.
    const u32 length = size > 0 ? std::min<u32>((*header)[0], size - 1) : 0;
    // The caller reuses one vector for all labels, so this also drops the previous name.
    name.assign(1, static_cast<u8>(length));
    if (length > 0) name.insert(name.end(), *header + 1, *header + 1 + length);
    Release_Res(header);
    return 0;
}

Rect16 moved(Rect16 r, i16 dh, i16 dv) {
    Offset_Rect(&r, dh, dv);
    return r;
}

// Draws one balloon with the name around `anchor`; its spike ends on the anchor's edge nearest to
// it (the bottom for a balloon below, the top for one above) at the tip's horizontal place.
void draw_balloon(const Rect16& anchor, Point16 tip, const std::vector<u8>& name, i16 height,
                  Region occupied) {
    // The port to draw into must already be current, since the colours, the pen and the text width
    // all refer to it.
    Set_Fore_Color(&kBlack);
    Set_Back_Color(&kWhite);
    Reset_Pen();
    // Place_Balloon also enters the chosen rectangle in `occupied`, so every balloon drawn affects
    // where the later ones go.
    const Balloon balloon = Place_Balloon(anchor, Get_PString_Width(name.data()), height, occupied,
                                          world().aquarium.tank_rect);
    const Point16 edge{balloon.pointer_up ? anchor.bottom : anchor.top, tip.h};
    const OwnedRegion outline(Balloon_Outline(balloon, edge));
    const OwnedRegion shadow(New_Region());
    // The union with an empty region makes a copy, so shifting the shadow leaves the outline where
    // it is.
    Union_Region(outline.get(), shadow.get(), shadow.get());
    Offset_Region(shadow.get(), -3, 3);
    // The shadow, 3 pixels to the left and down, is painted before the balloon, whose fill then
    // covers all but its edge. The frame follows the fill, which would otherwise paint over it.
    Paint_Region(shadow.get());
    Set_Fore_Color(&kBalloonFill);
    Paint_Region(outline.get());
    Set_Fore_Color(&kBlack);
    Region_Frame(outline.get());
    // The 4 pixels on the left match the margin that Place_Balloon adds on each side of the text.
    Move_Pen_To(static_cast<i16>(balloon.rect.left + 4), static_cast<i16>(balloon.rect.bottom - 2));
    Draw_PString(name.data());
    Set_Fore_Color(&kBlack);
    Set_Back_Color(&kWhite);
}

// The anchor and tip of a scene object, at its carrier's mouth when it is carried.
void object_anchor(const Scene_Object& object, Rect16& anchor, Point16& tip) {
    // kNoIndex means not carried. An object whose record is not found keeps it and is labelled at
    // its own place.
    i16 carrier = kNoIndex;
    if (object.type == kSceneEgg) {
        if (const Egg_Record* egg = world().eggs.get(object.index)) carrier = egg->egg_carrier;
    } else if (object.type == kSceneFish) {
        if (const Fish_Record* fish = world().fish.get(object.index)) carrier = fish->carrier_fish;
    }
    if (carrier == kNoIndex) {
        tip = object.point;
        anchor = object.rect;
        return;
    }
    const Point16 mouth = Fish_Carry_Point(carrier);
    // Each axis gets its own random shift, so the label of a carried object moves about the mouth
    // from one pass to the next.
    tip = {static_cast<i16>(mouth.v + Ranged_Random(-kCarryJitter, kCarryJitter)),
           static_cast<i16>(mouth.h + Ranged_Random(-kCarryJitter, kCarryJitter))};
    // The rectangle moves by the same distance as the point. With the point at h 100, v 50 and the
    // tip at h 140, v 30 it shifts by 40 across and -20 down, so both keep their relative
    // position.
    anchor = moved(object.rect, static_cast<i16>(tip.h - object.point.h),
                   static_cast<i16>(tip.v - object.point.v));
}

}  // namespace

i16 Get_Label_Font_Height() {
    // This reads the current port, so it has to be called after the label port is made current, as
    // Draw_All_Name_Labels does.
    return Get_Port_Font_Height();
}

Balloon Place_Balloon(const Rect16& a, i16 w, i16 lh, Region occupied, const Rect16& tank) {
    // Each candidate is w + 8 wide and lh + 4 high, 15 pixels from the anchor. For anchor {100,
    // 50, 120, 90}, w 60 and lh 12 the first is {135, 26, 151, 94}. The order of the list is the
    // order of preference.
    const Balloon candidates[] = {
        {{static_cast<i16>(a.bottom + 15), static_cast<i16>(a.right - w - 4),
          static_cast<i16>(a.bottom + lh + 19), static_cast<i16>(a.right + 4)},
         true},
        {{static_cast<i16>(a.bottom + 15), static_cast<i16>(a.left - 4),
          static_cast<i16>(a.bottom + lh + 19), static_cast<i16>(a.left + w + 4)},
         true},
        {{static_cast<i16>(a.top - lh - 19), static_cast<i16>(a.left - 4),
          static_cast<i16>(a.top - 15), static_cast<i16>(a.left + w + 4)},
         false},
        {{static_cast<i16>(a.top - lh - 19), static_cast<i16>(a.right - w - 4),
          static_cast<i16>(a.top - 15), static_cast<i16>(a.right + 4)},
         false},
    };
    // This choice stands when no candidate fits, even if it overlaps something or leaves the tank.
    Balloon chosen = candidates[0];
    for (const Balloon& c : candidates) {
        Rect16 inside;
        // An overlap with the tank is not enough: the intersection must equal the candidate, which
        // means that it lies wholly inside.
        const bool in_tank = Intersect_Rect(&c.rect, &tank, &inside) && inside == c.rect;
        if (in_tank && Rect_In_Region(&c.rect, occupied) == 0) {
            chosen = c;
            break;
        }
    }
    const OwnedRegion taken(New_Region());
    Set_Rect_Region(taken.get(), &chosen.rect);
    // `occupied` is both input and result, so the caller's region grows. The fallback place is
    // entered too.
    Union_Region(occupied, taken.get(), occupied);
    return chosen;
}

Region Balloon_Outline(const Balloon& b, Point16 tip) {
    const Rect16& r = b.rect;
    // The spike's base runs from mid - 3 to mid + 3. For left 26 and right 94, mid is 60 and the
    // base 57 to 63.
    const i32 mid = r.left + (r.right - r.left) / 2;
    std::vector<plat::Point> points;
    // Both paths start and end at the tip and go once round the rectangle, leaving out the stretch
    // under the spike. The downward one starts at the right of the base, so that its sides do not
    // cross.
    if (b.pointer_up) {
        points = {{tip.h, tip.v},      {mid - 3, r.top}, {r.left, r.top},  {r.left, r.bottom},
                  {r.right, r.bottom}, {r.right, r.top}, {mid + 3, r.top}, {tip.h, tip.v}};
    } else {
        points = {{tip.h, tip.v},  {mid + 3, r.bottom}, {r.right, r.bottom}, {r.right, r.top},
                  {r.left, r.top}, {r.left, r.bottom},  {mid - 3, r.bottom}, {tip.h, tip.v}};
    }
    const Region outline = New_Region();
    outline->handle = std::make_unique<plat::Region>(plat::Region::from_polygon(points));
    // The caller owns the region and must dispose it; draw_balloon does so through OwnedRegion.
    return outline;
}

i16 Draw_All_Name_Labels(Offscreen_Port* port) {
    if (port == nullptr) return 0;
    const CurrentPortScope keep(port);
    const World& w = world();
    const OwnedRegion occupied(New_Region());
    // All visible fish are entered before the first balloon is placed, or an early balloon could
    // cover a fish that comes later in the list. Entry 0 of the scene is passed over. Clutches are
    // not entered, so balloons may cover them.
    for (i16 i = 1; i < w.scene.count(); ++i) {
        const Scene_Object& o = w.scene[i];
        if (o.type != kSceneFish || o.pose == kHiddenPose) continue;
        const OwnedRegion fish(New_Region());
        Set_Rect_Region(fish.get(), &o.rect);
        Union_Region(occupied.get(), fish.get(), occupied.get());
    }
    const i16 height = Get_Label_Font_Height();
    i16 result = 0;
    std::vector<u8> name;
    // Hidden objects too: a carried fish is labelled at its carrier.
    for (i16 i = 1; i < w.scene.count(); ++i) {
        const Scene_Object& o = w.scene[i];
        const Fish_Record* fish = o.type == kSceneFish ? w.fish.get(o.index) : nullptr;
        const Egg_Record* egg = o.type == kSceneEgg ? w.eggs.get(o.index) : nullptr;
        // This passes over other kinds of objects as well as fish and eggs whose record is not
        // found.
        if (fish == nullptr && egg == nullptr) continue;
        result =
            fish ? load_name(kFishHeader, fish->id, name) : load_name(kEggHeader, egg->id, name);
        if (result != 0) {
            // A name that cannot be loaded ends this loop, so a pass raises this alert at most
            // once. Balloons already drawn stay.
            Report_Error(kAlertLabelFailed, result, 0);
            break;
        }
        Rect16 anchor;
        Point16 tip;
        object_anchor(o, anchor, tip);
        draw_balloon(anchor, tip, name, height, occupied.get());
    }
    // Clutches held in a mouth have no object: labelled last, at the carry point.
    for (i16 e = 0; e < w.eggs.count(); ++e) {
        const Egg_Record* egg = w.eggs.get(e);
        if (egg == nullptr || egg->egg_carrier == kNoIndex) continue;
        result = load_name(kEggHeader, egg->id, name);
        if (result != 0) break;
        const Point16 tip = Fish_Carry_Point(egg->egg_carrier);
        // With no object rectangle to use, a 10 by 10 square around the mouth serves as anchor.
        // The tip is its centre, without the random shift of object_anchor.
        const Rect16 anchor{static_cast<i16>(tip.v - 5), static_cast<i16>(tip.h - 5),
                            static_cast<i16>(tip.v + 5), static_cast<i16>(tip.h + 5)};
        draw_balloon(anchor, tip, name, height, occupied.get());
    }
    return result;
}

}  // namespace presentation
