// The depth-ordered scene list and its queries.
#include "model/scene_list.h"

#include "model/world_services.h"

using toolbox::OsErr;
using toolbox::Point16;
using toolbox::Rect16;

namespace model {

// Inserts into, removes from and searches the world's scene list, which is ordered by ascending
// depth. Insert_Sprite scans past smaller depths for the position, then has Place_By_Depth lift
// plants and accessories before the copy goes in, so the caller's rectangle and the stored one
// agree. The redraw variants wrap the plain insert and removal and rebuild the tank picture under
// the rectangle concerned. Inserts and removals can shift later entries, so look a list index up
// again after a change.
OsErr Insert_Sprite(Scene_Object& object, i16& out_index) {
    SceneList& scene = world().scene;
    if (scene.full()) return kErrSceneFull;
    // Entry 0 stays the background whatever the depth of what comes after it.
    i16 position =
        scene.count() > 0 && scene[0].type == kSceneBackground && object.type != kSceneBackground
            ? 1
            : 0;
    while (position < scene.count() && scene[position].depth < object.depth) ++position;
    // Comes after the full check, so a full list leaves the caller's rectangle unmoved. The lift
    // is relative to the current rectangle: inserting the same object twice would lift it twice.
    if (object.type == kScenePlant || object.type == kSceneAccessory) {
        Place_By_Depth(object.depth, object.rect, object.point);
    }
    return scene.insert(position, object, out_index);
}

OsErr Insert_Sprite_Redraw(Scene_Object& object, i16& out_index) {
    const OsErr err = Insert_Sprite(object, out_index);
    // Reads the rectangle after the insert, when a plant or accessory already has its lifted
    // position.
    if (err == 0) Redraw_Tank_Area(object.rect);
    return err;
}

void Remove_Sprite_At(i16 list_index) {
    world().scene.remove(list_index);
}

void Remove_Sprite_Redraw(i16 list_index) {
    SceneList& scene = world().scene;
    if (list_index < 0 || list_index >= scene.count()) return;
    // Copied first, because the entry is gone once it is removed.
    const Rect16 area = scene[list_index].rect;
    Remove_Sprite_At(list_index);
    Redraw_Tank_Area(area);
}

void Swap_Sprites(i16 a, i16 b) {
    world().scene.swap(a, b);
}

i16 Find_Sprite_Index(i16 type, i16 index) {
    const SceneList& scene = world().scene;
    for (i16 i = 0; i < scene.count(); ++i) {
        const Scene_Object* object = scene.get(i);
        if (object && object->type == type && object->index == index) return i;
    }
    return kNoIndex;
}

Scene_Object* Find_Fish_Sprite_Handle(i16 fish) {
    SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        Scene_Object* object = scene.get(i);
        if (object && object->type == kSceneFish && object->index == fish) return object;
    }
    return nullptr;
}

void Place_By_Depth(i16 depth, Rect16& rect, Point16& centre) {
    const TankDisplayState& display = world().display;
    const double band = display.gravel.band;
    // The lift shrinks as depth grows. With height 50 and band 100, depth 0 lifts by 150, depth
    // 200 by 100 and depth 400 by 50.
    const int shift = static_cast<int>(display.gravel.height + band - depth * (band / 400.0));
    rect.top = static_cast<i16>(rect.top - shift);
    rect.bottom = static_cast<i16>(rect.bottom - shift);
    centre.v = static_cast<i16>((rect.top + rect.bottom) / 2);
    centre.h = static_cast<i16>((rect.left + rect.right) / 2);
}

bool Any_Egg_In_Tank() {
    const World& w = world();
    Rect16 area = w.aquarium.tank_rect;
    // Extends the area upward by height plus band, the lift that Place_By_Depth gives at depth 0.
    area.top = static_cast<i16>(area.top - (w.display.gravel.height + w.display.gravel.band));
    for (i16 i = 1; i < w.scene.count(); ++i) {
        const Scene_Object* object = w.scene.get(i);
        if (object && object->type == kSceneEgg && point_in_rect(object->point, area)) return true;
    }
    return false;
}

}  // namespace model
