// The animation tick and its three lists.
#include "presentation/animation.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/food_lists.h"
#include "model/scene_list.h"
#include "presentation/compositing.h"
#include "presentation/display_flags.h"
#include "presentation/scene_objects.h"
#include "presentation/tank_redraw.h"
#include "presentation/tank_world.h"
#include "simulation/fish_traits.h"
#include "toolbox/clock.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/region.h"
#include "toolbox/errors.h"
#include "toolbox/random.h"
#include "toolbox/result_codes.h"

using toolbox::Get_Ticks;
using toolbox::kCodeStopped;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;

using sim::Is_Fish_Species_3400;

using model::Drug_Tablet;
using model::Food_Piece;
using model::FoodPieceList;
using model::Get_Fish_Link_State;
using model::kLinkCoupled;
using model::kLinkPaired;
using model::kSceneFish;
using model::OffscreenRef;
using model::Remove_Drug_Tablet_Redraw;
using model::Remove_Food_Piece_Redraw;
using model::Scene_Object;
using model::SceneList;
using model::Swap_Sprites;
using model::TabletList;
using model::TankDisplayState;
using model::World;
using model::world;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Region;
using toolbox::Get_Clip_Region;
using toolbox::Get_Draw_Error;
using toolbox::Intersect_Rect;
using toolbox::New_Region;
using toolbox::Offscreen_Port;
using toolbox::Packed_Sprite;
using toolbox::Point16;
using toolbox::Region;
using toolbox::Rgb48;
using toolbox::Set_Clip_Region;
using toolbox::Set_Port;
using toolbox::Set_Port_Origin;
using toolbox::Set_Rect_Region;
using toolbox::Union_Region;

namespace presentation {

namespace {

// Advances the tank's moving things a small slice at a time: Animate_Tank runs the food, sprite
// and ripple passes in that order, each once its list has rested, and now and then the depth
// shuffle. Cursors in the shared display state let a pass go on over several ticks. Running past
// the last entry stamps last_pass, which starts the rest; until then the old stamp stands, so an
// unfinished pass continues on the next tick. A nonzero result skips the later passes of that
// tick. Ticks_Until_Animation_Due reads the same cursors and stamps to tell how long to wait.
constexpr size_t kFoodList = 0;
constexpr size_t kSpriteList = 1;
constexpr size_t kTabletList = 2;
constexpr i16 kQuestionStepFailed = 2011;
constexpr i16 kDropObject = 10400;
using model::kHiddenPose;

TankMovers g_still;
TankMovers* g_installed_movers = nullptr;

TankMovers& movers() {
    return g_installed_movers != nullptr ? *g_installed_movers : g_still;
}

TankDisplayState& display() {
    return world().display;
}

// Nothing moves while names are shown (the labels stay where the fish were) or before movers are
// installed.
bool tick_moves_nothing() {
    return Display_Flags().names_shown != 0 || g_installed_movers == nullptr;
}

// Whether a list that finished its pass at `stamp` may be walked again at `clock`.
bool rested(u64 clock, u64 stamp) {
    // The comparison is strict: with an interval of 10 and a stamp of 100, clock 110 still rests
    // and 111 does not. The signed cast makes a stamp later than the clock count as not rested.
    return static_cast<i64>(clock - stamp) > display().rest_interval;
}

bool animated(const Scene_Object& object) {
    return object.active == 1 && object.pose != kHiddenPose;
}

// Steps one scene object: the drawing error (0 when nothing was drawn).
i16 step_object(i16 index) {
    Scene_Object& object = world().scene[index];
    Offscreen_Port* tank = Tank_Offscreen();
    const Rect16 world_rect = world().aquarium.tank_rect;
    if (object.type == kSceneFish && !Is_Fish_Species_3400(object.index)) {
        Packed_Sprite frame;
        // The mover works on a copy of the rectangle, because the redraw still needs the old one
        // in the object to rebuild the place being left.
        Rect16 rect = object.rect;
        movers().fish_tick(object, frame, rect, index);
        if (frame.stream == nullptr) return 0;
        Clamp_Rect_To_World(world_rect, rect);
        return Move_Sprite(index, frame, rect, tank);
    }
    if (object.type == kSceneFish) {
        OffscreenRef picture;
        Rect16 rect = object.rect;
        movers().staged_fish_tick(object, picture, rect, index);
        if (!picture) return 0;
        Clamp_Rect_To_World(world_rect, rect);
        return Redraw_Sprite(index, picture, rect, tank);
    }
    // Redraw_Sprite stores the advanced picture in the object once the new frame has been drawn.
    OffscreenRef picture = object.picture;
    Advance_Sprite_Frame(object, picture);
    return Redraw_Sprite(index, picture, object.rect, tank);
}

// The window port current with its clip kept in the first work region for the tick.
class TickPortScope {
  public:
    TickPortScope() {
        port_ = Tank_Window_Port();
        region_ = display().work_regions[0].get();
        if (port_ == nullptr) return;
        Set_Port(port_);
        // The clip is read before the tank origin is set, and the destructor undoes the two in the
        // opposite order. With no window port, both do nothing.
        if (region_ != nullptr) Get_Clip_Region(region_);
        Set_Tank_Port_Origin();
    }
    ~TickPortScope() {
        if (port_ == nullptr) return;
        Set_Port(port_);
        Set_Port_Origin(0, 0);
        if (region_ != nullptr) Set_Clip_Region(region_);
    }
    TickPortScope(const TickPortScope&) = delete;
    TickPortScope& operator=(const TickPortScope&) = delete;

  private:
    // Declared first, so it is built before the constructor switches ports and destroyed after the
    // destructor body has finished with the window port.
    const CurrentPortScope keep_;
    Offscreen_Port* port_ = nullptr;
    Region region_ = nullptr;
};

}  // namespace

void Set_Tank_Movers(TankMovers* installed) {
    g_installed_movers = installed;
}

i16 Redraw_Food_Piece(i16 index, const OffscreenRef& picture, Rect16 new_rect) {
    Food_Piece* piece = world().food_pieces.get(index);
    if (piece == nullptr) return 0;
    const Region changed = New_Region();
    const Region moved = New_Region();
    Set_Rect_Region(changed, &piece->rect);
    Set_Rect_Region(moved, &new_rect);
    // The region joins the old and new rectangles, so it must be built before the piece is
    // updated; the redraw then finds the piece at its new place and also covers the one it left.
    Union_Region(changed, moved, changed);
    piece->rect = new_rect;
    piece->picture = picture;
    Redraw_Tank_Region(changed);
    Dispose_Region(moved);
    Dispose_Region(changed);
    return Get_Draw_Error();
}

i16 Animate_Food_Pieces() {
    FoodPieceList& pieces = world().food_pieces;
    i16& cursor = display().food_piece_cursor;
    if (pieces.count() == 0) {
        cursor = 0;
        return 0;
    }
    // The list may have shrunk since the last tick, so a cursor outside it starts again at 0.
    if (cursor >= pieces.count() || cursor < 0) cursor = 0;
    for (i16 handled = 0; handled < kFoodPiecesPerTick; ++handled) {
        OffscreenRef picture;
        Rect16 rect = pieces[cursor].rect;
        const i16 moved = movers().move_food_piece(pieces[cursor], picture, rect, cursor);
        const i16 drawn = picture ? Redraw_Food_Piece(cursor, picture, rect) : 0;
        if (moved == -2) {
            // The next piece takes this one's place: the cursor stays.
            Remove_Food_Piece_Redraw(cursor);
            Set_Tank_Port_Origin();
        } else if (moved != 0) {
            // The cursor has not moved, so the same piece is tried again on the next tick. A
            // mover's error takes precedence over a drawing error.
            return moved;
        } else {
            ++cursor;
        }
        if (drawn != 0) return drawn;
        if (pieces.count() == 0) {
            cursor = 0;
            return 0;
        }
        // Reaching the end stops the tick even when fewer than three pieces were handled. With 4
        // pieces and none removed, one tick handles 0 to 2 and the next handles 3, stamps the list
        // and returns.
        if (cursor >= pieces.count()) {
            display().last_pass[kFoodList] = Get_Ticks();
            cursor = 0;
            return 0;
        }
    }
    return 0;
}

i16 Animate_Sprites() {
    const SceneList& scene = world().scene;
    i16& cursor = display().sprite_cursor;
    // Sprites start at 1, because entry 0 is the place of the background.
    if (cursor >= scene.count() || cursor < 1) cursor = 1;
    i16 stepped = 0;
    while (stepped < kSpritesPerTick) {
        if (cursor >= scene.count()) {
            display().last_pass[kSpriteList] = Get_Ticks();
            cursor = 1;
            return 0;
        }
        // Runs before the test below, so an animation it switches on or off takes effect in the
        // same visit.
        movers().special_contact(world().scene[cursor]);
        if (animated(scene[cursor])) {
            // Objects that are not animated do not count towards the limit, so one tick can pass
            // over many of them.
            ++stepped;
            if (const i16 e = step_object(cursor); e != 0) return e;
        }
        ++cursor;
        if (cursor >= scene.count()) {
            display().last_pass[kSpriteList] = Get_Ticks();
            cursor = 1;
            return 0;
        }
    }
    return 0;
}

i16 Step_Ripple(Drug_Tablet& tablet, Rect16& changed) {
    // The toggle alternates between 0 and 1, so a ripple grows on every second call; the resting
    // call leaves `changed` untouched.
    if (tablet.toggle > 0) {
        tablet.toggle = static_cast<u16>((tablet.toggle + 1) % 2);
        return -1;
    }
    tablet.toggle = static_cast<u16>((tablet.toggle + 1) % 2);
    ++tablet.radius;
    Ripple_Half_Rect(tablet.radius, tablet.position, changed);
    // Each channel stops at 0 instead of wrapping round as an unsigned value. With a step of 300,
    // a channel of 1000 goes 700, 400, 100, 0; the ripple is finished when all three are 0.
    for (u16* c : {&tablet.colour.red, &tablet.colour.green, &tablet.colour.blue})
        *c = *c < tablet.fade_step ? 0 : static_cast<u16>(*c - tablet.fade_step);
    const Rgb48& c = tablet.colour;
    return c.red == 0 && c.green == 0 && c.blue == 0 ? -2 : 0;
}

i16 Animate_Dropped_Items() {
    TabletList& tablets = world().tablets;
    i16& cursor = display().dropped_item_cursor;
    if (tablets.count() == 0) {
        cursor = 0;
        return 0;
    }
    if (cursor >= tablets.count() || cursor < 0) cursor = 0;
    Rect16 changed;
    // One ripple is stepped per tick. On -1 the cursor stays, so the same ripple is called again
    // next tick and grows then; on -2 the removal brings the next ripple to this index.
    const i16 step = Step_Ripple(tablets[cursor], changed);
    if (step == 0) {
        Redraw_Tank_Rect(changed);
        ++cursor;
    } else if (step == -2) {
        Remove_Drug_Tablet_Redraw(cursor);
    }
    Set_Tank_Port_Origin();
    if (tablets.count() == 0) {
        cursor = 0;
    } else if (cursor >= tablets.count()) {
        display().last_pass[kTabletList] = Get_Ticks();
        cursor = 0;
    }
    return 0;
}

void Shuffle_Fish_Depth() {
    SceneList& scene = world().scene;
    const i16 count = scene.count();
    // With fewer than three entries there is no fish with a neighbour to change places with.
    if (count < 3) return;
    const World& w = world();
    // A fish qualifies when both its position and its target lie above this line. With a bottom of
    // 400, a gravel height of 60 and a band of 20 the line is 315, and a fish at 315 is already
    // too low.
    const i32 line =
        w.aquarium.tank_rect.bottom - w.display.gravel.height - w.display.gravel.band - 5;
    auto qualifies = [&](i16 i) {
        const Scene_Object& o = scene[i];
        if (o.type != kSceneFish) return false;
        const i16 link = Get_Fish_Link_State(o.index);
        return link != kLinkCoupled && link != kLinkPaired && o.point.v < line && o.target.v < line;
    };
    const i16 start = Ranged_Random(1, static_cast<i16>(count - 1));
    i16 i = start;
    while (!qualifies(i)) {
        // The search wraps to 1, passing over the background, and gives up once it is back at the
        // start: with 6 entries and a start of 4 it tries 4, 5, 1, 2, 3.
        i = static_cast<i16>(i + 1 >= count ? 1 : i + 1);
        if (i == start) return;
    }
    i16 j = 0;
    if (i == count - 1)
        j = static_cast<i16>(i - 1);
    else if (i == 1)
        j = 2;
    else
        j = static_cast<i16>(Ranged_Random(0, 1) == 0 ? i - 1 : i + 1);
    // The last entry is the filter bubbles, which stay in front.
    if (j == count - 1) return;
    Rect16 overlap;
    // Nothing is redrawn after the swap, so the two must not overlap; otherwise the picture would
    // no longer match the drawing order.
    if (Intersect_Rect(&scene[i].rect, &scene[j].rect, &overlap)) return;
    // With the cursor on the upper of the two, the lower has been stepped in this pass and the
    // upper has not; a swap would step one twice and miss the other.
    if (std::max(i, j) == display().sprite_cursor) return;
    // The moved fish takes a depth just past its neighbour's, on the side it moves to: 41 when it
    // goes above a neighbour at 40, 39 when it goes below.
    scene[i].depth = static_cast<i16>(scene[j].depth + (j < i ? -1 : 1));
    Swap_Sprites(i, j);
}

i16 Animate_Tank() {
    if (tick_moves_nothing()) return 0;
    TankDisplayState& d = display();
    i16 r = 0;
    {
        // The scope ends before errors are reported or an object is added, so both run with the
        // window's clip and origin put back.
        const TickPortScope port;
        d.tick_clock = Get_Ticks();
        if (rested(d.tick_clock, d.last_pass[kFoodList])) r = Animate_Food_Pieces();
        if (r == 0 && rested(d.tick_clock, d.last_pass[kSpriteList])) r = Animate_Sprites();
        if (r == 0 && rested(d.tick_clock, d.last_pass[kTabletList])) r = Animate_Dropped_Items();
        if (r == 0 && static_cast<i64>(d.tick_clock - d.shuffle_stamp) > i64{kShuffleTicks}) {
            d.shuffle_stamp = Get_Ticks();
            Shuffle_Fish_Depth();
        }
    }
    if (r == kCodeStopped) return r;
    // Any answer but stop lets the tick carry on to the drop request below.
    if (r != 0 && Report_Error(kQuestionStepFailed, r, 0) == kCodeStopped) return kCodeStopped;
    // The request is cleared after it is carried out, so it outlasts ticks that stop early or move
    // nothing.
    if (d.drop_requested) {
        movers().add_tank_object(kDropObject, Point16{0, d.drop_left}, 0);
        Redraw_Tank_Region(nullptr);
        d.drop_requested = false;
    }
    return 0;
}

i64 Ticks_Until_Animation_Due() {
    // Nothing is due however long the lists have rested.
    if (tick_moves_nothing()) return -1;
    const World& w = world();
    const TankDisplayState& d = w.display;
    const u64 now = Get_Ticks();
    i64 soonest = -1;
    auto consider = [&](bool has_work, bool mid_pass, u64 stamp) {
        if (!has_work) return;
        // The added 1 matches the strict comparison in rested(): with an interval of 10, a stamp
        // of 100 and the time at 104 the wait is 7, which ends at 111. A cursor away from its
        // first position means an unfinished pass, due at once. The depth shuffle is not counted.
        const i64 wait =
            mid_pass ? 0 : std::max<i64>(0, d.rest_interval + 1 - static_cast<i64>(now - stamp));
        soonest = soonest < 0 ? wait : std::min(soonest, wait);
    };
    consider(w.food_pieces.count() > 0, d.food_piece_cursor != 0, d.last_pass[kFoodList]);
    bool any_animated = false;
    for (i16 i = 1; i < w.scene.count() && !any_animated; ++i) any_animated = animated(w.scene[i]);
    consider(any_animated, d.sprite_cursor != 1, d.last_pass[kSpriteList]);
    consider(w.tablets.count() > 0, d.dropped_item_cursor != 0, d.last_pass[kTabletList]);
    return soonest;
}

}  // namespace presentation
