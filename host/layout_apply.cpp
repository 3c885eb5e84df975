// Applying the layout editor's plan: removals, new places and depths, the tank picture rebuilt.
#include "host/layout_apply.h"

#include <vector>

#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "model/fish_access.h"
#include "model/item_access.h"
#include "model/item_removal.h"
#include "model/scene_list.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "presentation/decor_store.h"
#include "presentation/egg_pictures.h"
#include "presentation/layout_editor.h"
#include "presentation/placed_objects.h"
#include "presentation/tank_picture.h"
#include "presentation/tank_redraw.h"
#include "simulation/groups/parental_care.h"
#include "tank/item_loaders.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/numbers.h"

using toolbox::Rect16;
using toolbox::Report_Error;
using toolbox::Round_Double;

using sim::Retarget_Followers;

using model::Accessory_Record;
using model::BreedInfo;
using model::Find_Sprite_Index;
using model::Get_Egg_Species;
using model::Get_Species_Breed_Info;
using model::Insert_Sprite;
using model::kSceneAccessory;
using model::kSceneEgg;
using model::kScenePlant;
using model::OffscreenRef;
using model::Plant_Record;
using model::Plant_Type_Record;
using model::Remove_Accessory;
using model::Remove_Plant;
using model::Remove_Sprite_At;
using model::Scene_Object;
using model::SceneList;
using model::Set_Accessory_Position;
using model::Set_Plant_Position;
using model::World;
using model::world;
using toolbox::Busy_Cursor_Scope;
using toolbox::Point16;

using tank::Save_Accessory;
using tank::Save_Plant_To_Tank_File;

using presentation::Build_Egg_Sprite_Picture;
using presentation::Clear_Fish_Rest_Places;
using presentation::Compose_Tank_Picture;
using presentation::kLayoutMoved;
using presentation::kLayoutRemoved;
using presentation::kNoteLayoutTankChanged;
using presentation::layout_editor;
using presentation::Layout_Editor;
using presentation::Layout_Item;
using presentation::Layout_Point_In;
using presentation::Redraw_Tank_Region;
using presentation::Refresh_Placed_Objects;
using presentation::Remove_Custom_Background;
using presentation::Remove_Custom_Gravel;

namespace host {
namespace {

constexpr i16 kEggOnCarrier = 2;
constexpr i16 kFollowersOfPlaces = 1;
constexpr double kDeepest = 400.0;
constexpr i16 kTankChangedCode = 3;

// The item's current table index, found by its object id; -1 when it left the tank.
i16 current_index(const Layout_Item& item) {
    const World& w = world();
    if (item.kind == kScenePlant) {
        for (i16 i = 0; i < w.plants.count(); ++i) {
            if (w.plants[i].id == item.object_id) return i;
        }
    } else {
        for (i16 i = 0; i < w.accessories.count(); ++i) {
            if (static_cast<u16>(w.accessories[i].id) == item.object_id) return i;
        }
    }
    return -1;
}

bool carries_eggs_at(const Scene_Object& o, Point16 p) {
    const World& w = world();
    bool spawning = false;
    if (o.type == kSceneAccessory) {
        const Accessory_Record* a = w.accessories.get(o.index);
        spawning = a != nullptr && a->spawning_place != 0;
    } else if (o.type == kScenePlant) {
        const Plant_Record* plant = w.plants.get(o.index);
        const Plant_Type_Record* type = plant ? w.plant_types.get(plant->type) : nullptr;
        spawning = type != nullptr && type->spawning_place != 0;
    }
    return spawning && Layout_Point_In(o.rect, p);
}

// The scene position nearest below, then above, clutch `e` whose object carries eggs at `p`.
i16 find_egg_carrier(i16 e, Point16 p) {
    const SceneList& scene = world().scene;
    for (i16 i = static_cast<i16>(e - 1); i >= 1; --i) {
        if (carries_eggs_at(scene[i], p)) return i;
    }
    for (i16 i = static_cast<i16>(e + 1); i < scene.count(); ++i) {
        if (carries_eggs_at(scene[i], p)) return i;
    }
    return -1;
}

// The clutches (egg table indices) laid on the object at scene position `p` that no longer stand
// on it once it moves from `from` to `to`.
std::vector<i16> clutches_left_behind(i16 p, const Rect16& from, const Rect16& to) {
    std::vector<i16> clutches;
    const World& w = world();
    for (i16 e = 1; e < w.scene.count(); ++e) {
        const Scene_Object& o = w.scene[e];
        if (o.type != kSceneEgg) continue;
        if (!Layout_Point_In(from, o.point) || Layout_Point_In(to, o.point)) continue;
        BreedInfo breed;
        Get_Species_Breed_Info(Get_Egg_Species(o.index), breed);
        if (breed.eggType == kEggOnCarrier && find_egg_carrier(e, o.point) == p)
            clutches.push_back(o.index);
    }
    return clutches;
}

// Rebuilds the clutches' pictures once their carrier has moved or gone, so that each takes the
// size of where it now lies.
void rebuild_clutches(const std::vector<i16>& clutches) {
    for (const i16 egg : clutches) {
        const i16 at = Find_Sprite_Index(kSceneEgg, egg);
        if (at != -1) Build_Egg_Sprite_Picture(at);
    }
}

// Puts the item at the tank place and depth its miniature marks; false when it left the tank.
bool reseat(const Layout_Item& item, const Rect16& floor) {
    const i16 index = current_index(item);
    const i16 p = index == -1 ? -1 : Find_Sprite_Index(item.kind, index);
    if (p == -1) return false;
    World& w = world();
    Scene_Object moved = w.scene[p];
    const Rect16 old = moved.rect;
    const i16 h = static_cast<i16>(old.bottom - old.top);
    const i16 width = static_cast<i16>(old.right - old.left);
    const i32 d = std::clamp<i32>(item.rect.bottom - floor.top, 1, 400);
    const i16 depth = static_cast<i16>(Round_Double(d * (kDeepest / (floor.bottom - floor.top))));
    const double across =
        static_cast<double>(w.aquarium.tank_rect.right) / (floor.right - floor.left);
    const i16 left = static_cast<i16>(Round_Double((item.rect.left - floor.left) * across));
    const i16 top = static_cast<i16>(w.aquarium.tank_rect.bottom - h);
    moved.rect = {top, left, static_cast<i16>(top + h), static_cast<i16>(left + width)};
    moved.depth = depth;
    const std::vector<i16> clutches = clutches_left_behind(p, old, moved.rect);
    Remove_Sprite_At(p);
    if (item.kind == kScenePlant) {
        Set_Plant_Position(index, static_cast<u16>(left), static_cast<u16>(top),
                           static_cast<u16>(depth));
        Save_Plant_To_Tank_File(index);
    } else {
        Set_Accessory_Position(index, static_cast<u16>(left), static_cast<u16>(top),
                               static_cast<u16>(depth));
        Save_Accessory(index);
    }
    i16 at = 0;
    Insert_Sprite(moved, at);
    rebuild_clutches(clutches);
    return true;
}

// Takes the item out of the tank and its file; false when it left the tank already.
bool remove(const Layout_Item& item) {
    const i16 index = current_index(item);
    if (index == -1) return false;
    const i16 p = Find_Sprite_Index(item.kind, index);
    const std::vector<i16> clutches =
        p != -1 ? clutches_left_behind(p, world().scene[p].rect, Rect16{}) : std::vector<i16>{};
    if (item.kind == kScenePlant) {
        Remove_Plant(index);
    } else {
        Remove_Accessory(index);
    }
    rebuild_clutches(clutches);
    return true;
}

// The tank's picture composed afresh after its backdrop or gravel went; a failure marks the tank
// failed (the worker then closes it).
void recompose_tank_picture() {
    World& w = world();
    w.tank_picture.reset();
    if (w.scene.count() > 0) w.scene[0].picture.reset();
    OffscreenRef picture;
    if (Compose_Tank_Picture(picture) != 0) {
        toolbox::host_services().mark_tank_failed();
        return;
    }
    w.tank_picture = picture;
    if (w.scene.count() > 0) w.scene[0].picture = picture;
}

// Returns whether every plant and accessory of the plan was still in the tank.
bool apply(Layout_Editor& ed) {
    const bool backdrop_removed = ed.backdrop.present && ed.backdrop.removed;
    const bool gravel_removed = ed.gravel.present && ed.gravel.removed;
    if (backdrop_removed) Remove_Custom_Background();
    if (gravel_removed) {
        Remove_Custom_Gravel();
        Clear_Fish_Rest_Places();
    }
    if (backdrop_removed || gravel_removed) recompose_tank_picture();
    bool all_found = true;
    // The removed items follow the active ones: every re-seating comes before the first removal.
    for (const Layout_Item& item : ed.items) {
        if (item.state == kLayoutRemoved) {
            all_found = remove(item) && all_found;
        } else if (item.state == kLayoutMoved || gravel_removed) {
            all_found = reseat(item, ed.gravel.rect) && all_found;
        }
    }
    if (gravel_removed) Refresh_Placed_Objects();
    return all_found;
}

}  // namespace

u32 Apply_Layout_Plan() {
    const WriteLockGuard lock;
    if (!lock.held()) return 0;
    Layout_Editor& ed = layout_editor();
    // A stale mark (a gravel drag after the tank's own gravel was once removed) leaves nothing to
    // free first: the backdrop and gravel pictures are read from the file for every composition
    // of the tank picture and none is kept between them.
    bool all_found = true;
    {
        const Busy_Cursor_Scope busy;
        all_found = apply(ed);
        Retarget_Followers(kFollowersOfPlaces);
        if (world().tank_picture) Redraw_Tank_Region(nullptr);
    }
    if (!all_found) Report_Error(kNoteLayoutTankChanged, kTankChangedCode, 0);
    return 1;
}

}  // namespace host
