// Re-placing plants, accessories, fish and clutches on a new tank bottom.
#include "presentation/placed_objects.h"

#include "model/fish_links.h"
#include "model/scene_list.h"
#include "presentation/egg_pictures.h"
#include "simulation/fish_swimming.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/random.h"

using sim::Update_Fish_Target;

using model::Accessory_Record;
using model::Egg_Record;
using model::Fish_Record;
using model::FishTable;
using model::kSceneAccessory;
using model::kSceneEgg;
using model::kSceneFish;
using model::kScenePlant;
using model::Place_By_Depth;
using model::Plant_Record;
using model::Remove_Egg;
using model::Scene_Object;
using model::SceneList;
using model::World;
using model::world;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Simulation_Event;

namespace presentation {

namespace {

constexpr i16 kEventEggsLost = -44;
constexpr i16 kEggsEatenOnGravel = 18;

// The picture's size moved to the object's horizontal place, its bottom on the tank's bottom.
Rect16 standing_rect(Rect16 size, i16 left) {
    // Once moved to the origin, the rectangle's bottom is its height and its right is its width. A
    // picture 40 wide and 100 high at left 50, with the tank's bottom at 480, gives top 380, left
    // 50, bottom 480, right 90.
    size = Offset_Rect_To_Origin(size);
    const i16 bottom = world().aquarium.tank_rect.bottom;
    return {static_cast<i16>(bottom - size.bottom), left, bottom,
            static_cast<i16>(left + size.right)};
}

// The rectangle is built anew from the picture size before Place_By_Depth adjusts it, so an
// earlier refresh's adjustment is not added a second time.
void place_standing(Scene_Object& object, const Rect16& size, i16 left) {
    object.rect = standing_rect(size, left);
    Place_By_Depth(object.depth, object.rect, object.point);
}

// From the top of the band down to the tank's bottom: where clutches lie.
Rect16 gravel_band_rect() {
    const World& w = world();
    const Rect16& tank = w.aquarium.tank_rect;
    const auto& gravel = w.display.gravel;
    return {static_cast<i16>(tank.bottom - gravel.height - gravel.band), tank.left, tank.bottom,
            tank.right};
}

}  // namespace

// True leaves the record's count and picture unchanged, so the caller has to remove the clutch. An
// unknown clutch or a point outside the rectangle gives false and loses nothing.
bool Eat_Eggs_At_Point(Scene_Object& egg, const Rect16& rect) {
    Egg_Record* record = world().eggs.get(egg.index);
    if (record == nullptr) return false;
    const Point16 p = egg.point;
    // Top and left belong to the rectangle, bottom and right do not: a point exactly on the bottom
    // line is outside.
    if (p.v < rect.top || p.v >= rect.bottom || p.h < rect.left || p.h >= rect.right) return false;
    // The division drops fractions. Of 50 eggs a draw of 90 takes 45 and leaves 5, and a draw of
    // 100 or more takes them all; a single egg survives any draw below 100.
    const i32 lost = Ranged_Random(80, 120) * record->count / 100;
    if (record->count - lost <= 0) return true;
    record->count = static_cast<i16>(record->count - lost);
    Build_Egg_Picture(egg);
    return false;
}

bool Refresh_Placed_Object(i16 index) {
    World& w = world();
    Scene_Object* object = index >= 0 && index < w.scene.count() ? &w.scene[index] : nullptr;
    if (object == nullptr) return false;
    switch (object->type) {
        case kScenePlant:
            if (const Plant_Record* plant = w.plants.get(object->index))
                place_standing(*object, plant->picture_rect, plant->horizontal);
            return false;
        case kSceneAccessory:
            if (const Accessory_Record* a = w.accessories.get(object->index)) {
                const Offscreen_Port* picture = object->picture.get();
                // An accessory without a picture gets an empty rectangle, which still puts it at
                // its horizontal place on the bottom line.
                place_standing(*object, picture != nullptr ? picture->port_rect : Rect16{},
                               a->horizontal);
            }
            return false;
        case kSceneFish: {
            // This is a copy, so raising its bottom leaves the tank alone. With the tank's bottom
            // at 480, gravel 30 and band 50, the water ends at 400, the line where
            // gravel_band_rect begins.
            Rect16 water = w.aquarium.tank_rect;
            water.bottom =
                static_cast<i16>(water.bottom - w.display.gravel.height - w.display.gravel.band);
            Update_Fish_Target(*object, water);
            return false;
        }
        case kSceneEgg: {
            if (!Eat_Eggs_At_Point(*object, gravel_band_rect())) return false;
            // The index is copied first because `object` must not be used once Remove_Egg has run;
            // the event goes out while the clutch still exists.
            const i16 egg = object->index;
            Report_Simulation_Event(egg, kEventEggsLost, kEggsEatenOnGravel);
            Remove_Egg(egg);
            return true;
        }
        default:
            return false;
    }
}

namespace {

template <typename Wanted>
void refresh_from_one(Wanted wanted) {
    SceneList& scene = world().scene;
    // Index 0 is never visited. The count is read again on each pass because a refresh can shorten
    // the list, and after a removal `i` stays put so that the object now at that index is not
    // skipped.
    for (i16 i = 1; i < scene.count();) {
        if (wanted(scene[i].type) && Refresh_Placed_Object(i)) continue;
        ++i;
    }
}

}  // namespace

void Refresh_Placed_Objects() {
    refresh_from_one([](i16 type) { return type == kSceneFish || type == kSceneEgg; });
}

void Refresh_All_Placed_Objects() {
    refresh_from_one([](i16) { return true; });
}

void Clear_Fish_Rest_Places() {
    FishTable& fish = world().fish;
    for (i16 i = 0; i < fish.count(); ++i) {
        // The state is cleared in every record found, whatever value it held; target and position
        // are not changed here.
        if (Fish_Record* f = fish.get(i)) f->special_state = 0;
    }
}

}  // namespace presentation
