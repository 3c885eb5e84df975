// The still layer: what stood still over the last redraws, drawn once, and the redraw from it.
#include "presentation/still_layer.h"

#include <algorithm>

#include "platform/gfx/blit.h"
#include "presentation/compositing.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/sprite.h"

using model::FoodPieceList;
using model::Scene_Object;
using model::SceneList;
using model::world;
using toolbox::Copy_Offscreen_Bits;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Get_Transparent_Index;
using toolbox::Intersect_Rect;
using toolbox::kCopyOpaque;
using toolbox::New_Top_Down_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Pixel_Map_Surface;
using toolbox::Port_Pixel_Map;
using toolbox::Rect16;
using toolbox::Sprite_Fills_Gaps;

namespace presentation {

namespace {

using model::kHiddenPose;

using Placed = StillLayer::Placed;

// Takes down what decides whether an object's pixels on the tank could differ: the picture, its
// change count, the rectangle and whether it is hidden. The streak stays 0 here; draw_tank fills
// it in. The weak pointer does not keep the picture alive, so remembered records never hold on to
// a picture the scene has dropped.
Placed placed(const Scene_Object& object) {
    Placed p;
    p.picture = object.picture.get();
    p.alive = object.picture;
    if (const toolbox::Pixel_Map* map = Port_Pixel_Map(object.picture.get()))
        p.changes = map->changes;
    p.rect = object.rect;
    p.shown = object.pose != kHiddenPose;
    return p;
}

// The older record goes first, since its weak pointer is the one tested: a new picture may be made
// at the address of a freed one, and the expired pointer tells the two apart. The streaks are not
// compared.
bool same(const Placed& a, const Placed& b) {
    return a.picture == b.picture && (a.picture == nullptr || !a.alive.expired()) &&
           a.changes == b.changes && a.rect == b.rect && a.shown == b.shown;
}

// Edges are half open: a rectangle ending at column 10 does not meet one starting at column 10.
bool meet(const Rect16& a, const Rect16& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// How many redraws in a row found the object as it is now, this one included.
u32 streak_of(const Placed& now, const std::vector<Placed>& seen, size_t position) {
    // With an unchanged scene each object sits at the same position as in the last redraw, so this
    // first try spares the search. An object seen once with streak 1 and found unchanged now gets
    // 2, which is enough to settle.
    if (position < seen.size() && same(seen[position], now)) return seen[position].streak + 1;
    // Objects added or removed earlier in the scene shift the positions, and the search keeps the
    // streaks of those that merely shifted.
    const auto found =
        std::find_if(seen.begin(), seen.end(), [&](const Placed& p) { return same(p, now); });
    return found != seen.end() ? found->streak + 1 : 1;
}

}  // namespace

// The layer's picture and ranks of the tank's size; false (neither kept) when memory runs out.
bool StillLayer::make_pictures(const Rect16& whole) {
    if (picture_ && ranks_ && picture_->port_rect == whole) return true;
    // Both go together: ranks that belong to another picture would restore the wrong pixels.
    picture_ = ranks_ = nullptr;
    const CurrentPortScope keep;  // making an offscreen makes it the current port
    Offscreen_Port* picture = nullptr;
    Offscreen_Port* ranks = nullptr;
    if (New_Top_Down_Offscreen(&picture, &whole) != 0 || picture == nullptr) return false;
    // Owned at once, so that the picture is freed if the ranks cannot be made.
    model::OffscreenRef held(picture, &Dispose_Offscreen);
    if (New_Top_Down_Offscreen(&ranks, &whole) != 0 || ranks == nullptr) return false;
    picture_ = held;
    ranks_ = model::OffscreenRef(ranks, &Dispose_Offscreen);
    return true;
}

// Draws the layer from nothing: the background, then each settled object in scene order, marking
// its pixels with its rank. The caller has emptied is_member_ and member_at_ beforehand, and both
// are filled again here in step with members_.
void StillLayer::rebuild(Offscreen_Port* background, const std::vector<Placed>& pictured,
                         const std::vector<i16>& at) {
    const SceneList& scene = world().scene;
    const Rect16 whole = background->port_rect;
    members_.clear();
    // One empty rectangle keeps reach_[0] valid while there are no members, even when the pictures
    // cannot be made.
    reach_.assign(1, Rect16{});
    if (!make_pictures(whole)) return;
    Copy_Offscreen_Bits(background->pixel_map, picture_->pixel_map, &whole, &whole, kCopyOpaque,
                        nullptr);
    toolbox::Pixel_Map* ranks = Port_Pixel_Map(ranks_.get());
    Pixel_Map_Surface(*ranks).fill(0);
    ++ranks->changes;
    // The limit keeps the highest rank at 255, the most a u8 can hold. Settled objects beyond it
    // stay outside the layer and are drawn singly at each redraw.
    for (size_t k = 0; k < pictured.size() && members_.size() < kMostMembers; ++k) {
        if (pictured[k].streak < kSettledRedraws) continue;
        members_.push_back(pictured[k]);
        is_member_[static_cast<size_t>(at[k])] = true;
        member_at_.push_back(at[k]);
        Draw_Scene_Object(scene[at[k]], whole, nullptr, picture_.get());
        // The object is already in members_, so the size is its order plus 1: the first member
        // marks 1, and 0 is left for the bare background.
        Mark_Pictured_Object(scene[at[k]], whole, static_cast<u8>(members_.size()), ranks_.get());
    }
    // What the layer was drawn from besides its members; draw_tank compares both with the present
    // state and rebuilds when either differs.
    background_ = placed(scene[0]);
    transparent_ = Get_Transparent_Index();
    reach_.assign(members_.size() + 1, Rect16{});
    // Runs from the last member back, each step widening the rectangle that follows. The last
    // member takes its own rectangle, because joining it with the empty one would stretch it to
    // the point 0, 0.
    for (size_t m = members_.size(); m-- > 0;) {
        const Rect16& r = members_[m].rect;
        const Rect16& after = reach_[m + 1];
        reach_[m] = m + 1 == members_.size()
                        ? r
                        : Rect16{std::min(r.top, after.top), std::min(r.left, after.left),
                                 std::max(r.bottom, after.bottom), std::max(r.right, after.right)};
    }
}

// With members at scene indices 2, 5 and 9, index 6 gives 2 and index 10 gives 3, the position
// past the last, where reach_ is empty. Callers pass 0 or the index of an object outside the
// layer, so an equal index does not come up.
size_t StillLayer::first_member_above(i16 index) const {
    return static_cast<size_t>(std::lower_bound(member_at_.begin(), member_at_.end(), index) -
                               member_at_.begin());
}

bool StillLayer::member_above_meets(i16 index, const Rect16& rect) const {
    const size_t above = first_member_above(index);
    // The joint rectangle rules out most misses with one test; a hit still has to be confirmed
    // member by member, as the joint rectangle also covers the space between them.
    if (!meet(reach_[above], rect)) return false;
    for (size_t m = above; m < members_.size(); ++m)
        if (meet(members_[m].rect, rect)) return true;
    return false;
}

// Puts the layer's pixels back inside `part` where a member above the scene object at `index`
// (0: every member) lies topmost.
void StillLayer::restore_members_above(i16 index, const Rect16& part, Offscreen_Port* tank) {
    const size_t above = first_member_above(index);
    if (!meet(reach_[above], part)) return;
    // Only the rows and columns that such members reach.
    Rect16 reached{part.bottom, part.right, part.top, part.left};
    for (size_t m = above; m < members_.size(); ++m) {
        const Rect16& r = members_[m].rect;
        if (!meet(r, part)) continue;
        // Each member is cut to `part` before it is joined, so nothing outside the area just drawn
        // is copied.
        reached = {std::min(reached.top, std::max(r.top, part.top)),
                   std::min(reached.left, std::max(r.left, part.left)),
                   std::max(reached.bottom, std::min(r.bottom, part.bottom)),
                   std::max(reached.right, std::min(r.right, part.right))};
    }
    // Still inside out when no single member met `part`, though their joint rectangle did.
    if (reached.top >= reached.bottom || reached.left >= reached.right) return;
    // The member of order m carries rank m + 1, so ranks greater than `above` belong to the
    // members from `above` on. With above = 2, the pixels ranked 3 and higher come back, while
    // those ranked 1 and 2 lie under the object and stay covered.
    const auto rank = static_cast<u8>(above);
    toolbox::Pixel_Map* onto = Port_Pixel_Map(tank);
    const toolbox::Pixel_Map* layer = Port_Pixel_Map(picture_.get());
    const toolbox::Pixel_Map* ranks = Port_Pixel_Map(ranks_.get());
    const plat::Surface to = Pixel_Map_Surface(*onto);
    const plat::Surface from = Pixel_Map_Surface(*layer);
    const plat::Surface by = Pixel_Map_Surface(*ranks);
    ++onto->changes;
    const auto n = static_cast<size_t>(reached.right - reached.left);
    for (i32 y = reached.top; y < reached.bottom; ++y) {
        // Each of the three maps is addressed through its own bounds, since they need not share an
        // origin.
        plat::copy_bytes_ranked_above(
            to.row(y - onto->bounds.top) + reached.left - onto->bounds.left,
            from.row(y - layer->bounds.top) + reached.left - layer->bounds.left,
            by.row(y - ranks->bounds.top) + reached.left - ranks->bounds.left, n, rank);
    }
}

bool StillLayer::draw_tank(Offscreen_Port* background, Offscreen_Port* tank) {
    const SceneList& scene = world().scene;
    const Rect16 whole = tank->port_rect;
    // A background of another size leaves pixels of the tank as they were: drawn layer by layer.
    if (!(background->port_rect == whole)) return false;

    // Every object drawn from a picture as it stands now, and since when.
    std::vector<Placed> pictured;
    std::vector<i16> at;
    // Starts at 1 because object 0 is the background, which is followed separately in background_.
    for (i16 i = 1; i < scene.count(); ++i) {
        if (!Drawn_From_Picture(scene[i])) continue;
        Placed now = placed(scene[i]);
        now.streak = streak_of(now, seen_, pictured.size());
        pictured.push_back(std::move(now));
        at.push_back(i);
    }
    // Stored before the layer is tried, so the streaks go on growing even when this redraw ends in
    // false.
    seen_ = pictured;

    // The members found in their order; one changed or gone, or another that settled, and the
    // layer is drawn again.
    is_member_.assign(static_cast<size_t>(scene.count()), false);
    member_at_.clear();
    size_t found = 0;
    bool settled = false;
    for (size_t k = 0; k < pictured.size(); ++k) {
        // Walks both lists in step. If the second of three members has moved, `found` stops at 1,
        // falls short of the member count, and the layer is rebuilt. A change of order among the
        // members shows in the same way.
        if (found < members_.size() && same(members_[found], pictured[k])) {
            is_member_[static_cast<size_t>(at[k])] = true;
            member_at_.push_back(at[k]);
            ++found;
        } else if (pictured[k].streak >= kSettledRedraws && members_.size() < kMostMembers) {
            settled = true;
        }
    }
    const bool current = picture_ && picture_->port_rect == whole && found == members_.size() &&
                         same(background_, placed(scene[0])) &&
                         transparent_ == Get_Transparent_Index();
    if (!current || settled) {
        // The walk above may have filled these partly, and rebuild appends to them.
        is_member_.assign(static_cast<size_t>(scene.count()), false);
        member_at_.clear();
        rebuild(background, pictured, at);
    }
    if (!picture_) return false;

    // A fish that fills its gaps reads the pixels under it, which must not hold a still object
    // above it.
    for (i16 i = 1; i < scene.count(); ++i) {
        // This check comes before the first write to the tank, so a false answer leaves the tank
        // untouched.
        const Scene_Object& object = scene[i];
        const i32 width = object.sprite.frame.right - object.sprite.frame.left;
        if (Drawn_From_Picture(object) || object.pose == kHiddenPose || width <= 0) continue;
        if (Sprite_Fills_Gaps(object.rect, width) && member_above_meets(i, object.rect))
            return false;
    }

    Copy_Offscreen_Bits(picture_->pixel_map, tank->pixel_map, &whole, &whole, kCopyOpaque, nullptr);
    const FoodPieceList& pieces = world().food_pieces;
    for (i16 i = 0; i < pieces.count(); ++i) {
        Rect16 part;
        if (!pieces[i].picture || !Intersect_Rect(&pieces[i].rect, &whole, &part)) continue;
        Draw_Food_Piece(pieces[i], whole, nullptr, tank);
        // Food lies under every scene object, so all the members may cover it.
        restore_members_above(0, part, tank);
    }
    for (i16 i = 1; i < scene.count(); ++i) {
        const Scene_Object& object = scene[i];
        Rect16 part;
        // Members are already in the copied layer; drawing them again would put them over moving
        // objects that belong in front.
        if (is_member_[static_cast<size_t>(i)] || object.pose == kHiddenPose ||
            !Intersect_Rect(&object.rect, &whole, &part))
            continue;
        Draw_Scene_Object(object, whole, nullptr, tank);
        // Done after each object, not once at the end: with fish at 3 and 7 and a plant at 5, the
        // plant returns over fish 3 before fish 7 is drawn across it.
        restore_members_above(i, part, tank);
    }
    return true;
}

}  // namespace presentation
