// Scene objects made from model records, their frame advance, pair re-linking and look-ups.
#include "presentation/scene_objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "model/process_list.h"
#include "model/scene_list.h"
#include "presentation/placement.h"
#include "presentation/sprite_sets.h"
#include "simulation/feeding.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_traits.h"
#include "simulation/staged/stage_table.h"
#include "simulation/staged/staged_moves.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_moves.h"
#include "simulation/swim_targets.h"
#include "simulation/staged/stage_frames.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/random.h"

using sim::Begin_Pause;
using sim::Begin_Turn;
using sim::Choose_Swim_Target;
using sim::Clamp_Sprite_To_Tank;
using sim::Get_Species_First_Frame;
using sim::Get_Stage_Value;
using sim::Go_To_Random_Food_Piece;
using sim::Init_Fish_Movement;
using sim::Is_Fish_Species_3400;
using sim::Pick_Start_Swim_Point;
using sim::Pick_Swim_Point_At_Level;
using sim::Stage_From_Age;
using sim::Staged_Pause_Frame;
using sim::Start_Swim_Turn;

using model::Accessory_Record;
using model::Egg_Record;
using model::Filter_Record;
using model::Find_Process;
using model::Fish_Record;
using model::Init_Scene_Object;
using model::Insert_Sprite;
using model::kMoverDead;
using model::kMoverFree;
using model::kNoIndex;
using model::kPictureListSize;
using model::kProcessFish;
using model::kSceneAccessory;
using model::kSceneBackground;
using model::kSceneEgg;
using model::kSceneFilter;
using model::kSceneFish;
using model::kScenePlant;
using model::Name255;
using model::OffscreenRef;
using model::Picture_List;
using model::Plant_Record;
using model::Plant_Type_Record;
using model::point_in_rect;
using model::Scene_Object;
using model::SceneList;
using model::World;
using model::world;
using toolbox::Drawing_Port;
using toolbox::Floor_Mod;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace presentation {

namespace {

// Only fish at this life stage take their record's colour variant, and an unstaged fish at this
// stage gets the adult first frame; other stages get the frame for stage 2.
constexpr i16 kAdultStage = 3;
// The sub-kind under which Init_Female_Fish_Events looks for a female's mating process, together
// with her fish number.
constexpr i16 kMatingSubKind = 14;
using model::kHiddenPose;
constexpr i16 kHeadingDownRight = 5;
// An imported fish's horizontal start is drawn from this margin to the tank's right edge less the
// margin: with a right edge of 640 that is 35 to 605.
constexpr i16 kImportMargin = 35;
constexpr i16 kImportTop = 20;

// Plant types that always show their first size variant when they are not animated.
constexpr std::array<std::string_view, 5> kFirstVariantTypes{
    "Tiger lotus green", "Thai nymphaea", "C.wendtii brown", "Anubias nana", "Boivinianus"};

// The do-nothing pairing stands in until one is installed, so g_pairing is never null and is
// called without a check.
PairLinking g_no_pairing;
PairLinking* g_pairing = &g_no_pairing;

// The sums are made in int, so two large i16 edges cannot overflow before the halving. Division
// drops the fraction: edges 10 and 25 give 17.
Point16 centre_of(const Rect16& r) {
    return {static_cast<i16>((r.top + r.bottom) / 2), static_cast<i16>((r.left + r.right) / 2)};
}

// The result starts at the origin, so its right is the width and its bottom the height. A missing
// picture gives an empty rectangle, which callers use like any other size.
Rect16 size_of(const Drawing_Port* port) {
    if (port == nullptr) return {};
    const Rect16& r = port->port_rect;
    return {0, 0, static_cast<i16>(r.bottom - r.top), static_cast<i16>(r.right - r.left)};
}

// A rectangle of `size` standing on the tank's bottom with its left edge at `left`.
Rect16 standing_rect(const Rect16& size, i16 left) {
    // Only the differences of `size` count, so it need not start at the origin. With a tank bottom
    // of 400, a size 120 high and 80 wide at left 50 gives top 280, left 50, bottom 400, right
    // 130.
    const i16 bottom = world().aquarium.tank_rect.bottom;
    return {static_cast<i16>(bottom - (size.bottom - size.top)), left, bottom,
            static_cast<i16>(left + (size.right - size.left))};
}

// A rectangle of w x h centred on the point (half sizes by integer division).
Rect16 centred_rect(Point16 p, i32 w, i32 h) {
    // The far edges are the near edges plus the full size, so an odd size loses nothing to the
    // halving: height 25 at v 100 gives top 88 and bottom 113.
    const i16 top = static_cast<i16>(p.v - h / 2), left = static_cast<i16>(p.h - w / 2);
    return {top, left, static_cast<i16>(top + h), static_cast<i16>(left + w)};
}

// The fish's first frame rectangle (its stage's for a staged fish) at its size, centred on the
// point.
Rect16 first_fish_rect(i16 fish, Point16 point) {
    // Both callers have already found this record with `get`; a new caller must check the index
    // first too.
    const Fish_Record& record = world().fish[fish];
    const Rect16 base =
        Is_Fish_Species_3400(fish)
            ? Get_Stage_Value(Stage_From_Age(fish, record.age))
            : Get_Species_First_Frame(record.species, record.life_stage == kAdultStage ? 3 : 2);
    // The sizes are percentages, and multiplying before dividing keeps the precision: a frame 60
    // wide at 75 percent becomes 45.
    const i32 width = (base.right - base.left) * record.size_h / 100;
    const i32 height = (base.bottom - base.top) * record.size_v / 100;
    return centred_rect(point, width, height);
}

// The value returned is the insertion's result code, not the place in the list; the position it
// reports is dropped.
i16 insert(Scene_Object& object) {
    i16 position = kNoIndex;
    return Insert_Sprite(object, position);
}

// The name carries its length in byte 0 and its text from byte 1 on. The match is exact, case and
// punctuation included.
bool shows_first_variant(const Name255& name) {
    const std::string_view text(reinterpret_cast<const char*>(name.data() + 1), name[0]);
    return std::find(kFirstVariantTypes.begin(), kFirstVariantTypes.end(), text) !=
           kFirstVariantTypes.end();
}

// The list belongs to the plant type, so the pointer lasts no longer than that type record. It is
// null when the type is gone or has no animation.
const Picture_List* animation_of(const Plant_Record& plant) {
    const Plant_Type_Record* type = world().plant_types.get(plant.type);
    return type ? type->animation_pictures.get() : nullptr;
}

// The index is held against both the list's count and the array's capacity, since the count alone
// does not prove that the entry exists. Anything outside gives a null picture.
OffscreenRef entry_of(const Picture_List* list, i32 n) {
    if (list == nullptr || n < 0 || n >= list->count || n >= kPictureListSize) return nullptr;
    return list->entries[static_cast<size_t>(n)].picture;
}

// The list an animated object's frames come from.
const Picture_List* frames_of(const Scene_Object& object) {
    World& w = world();
    switch (object.type) {
        case kScenePlant:
            if (const Plant_Record* plant = w.plants.get(object.index)) return animation_of(*plant);
            return nullptr;
        case kSceneAccessory:
            if (const Accessory_Record* a = w.accessories.get(object.index)) return &a->pictures;
            return nullptr;
        case kSceneFilter:
            return &w.filter.pictures;
        default:
            return nullptr;
    }
}

// A plant takes the flag from its type, so all plants of one type qualify alike; an accessory
// carries its own. Just the value 1 counts.
bool is_spawning_place(const Scene_Object& object) {
    const World& w = world();
    if (object.type == kScenePlant) {
        const Plant_Record* plant = w.plants.get(object.index);
        const Plant_Type_Record* type = plant ? w.plant_types.get(plant->type) : nullptr;
        return type && type->spawning_place == 1;
    }
    if (object.type == kSceneAccessory) {
        const Accessory_Record* a = w.accessories.get(object.index);
        return a && a->spawning_place == 1;
    }
    return false;
}

bool holds_inclusive(const Rect16& r, Point16 p) {
    return r.top <= p.v && p.v <= r.bottom && r.left <= p.h && p.h <= r.right;
}

// `rect` is written only on a match, so a caller must test for kNoIndex before using it. When
// several objects qualify, the first in list order wins.
i16 find_spawning(i16 kind, Rect16& rect) {
    const SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        const Scene_Object& object = scene[i];
        if (object.type == kind && is_spawning_place(object)) {
            rect = object.rect;
            return i;
        }
    }
    return kNoIndex;
}

}  // namespace

i16 New_Background_Scene_Object(const OffscreenRef& tank_picture) {
    Scene_Object object;
    object.type = kSceneBackground;
    object.rect = world().aquarium.tank_rect;
    object.point = centre_of(object.rect);
    object.picture = tank_picture;
    return insert(object);
}

// The filter's position is the top left corner of the bubbles and the first picture gives the
// size. Without a picture the rectangle is empty at that position, and the object is still
// inserted.
i16 New_Filter_Scene_Object(const Filter_Record& filter) {
    Scene_Object object;
    object.active = 1;
    object.type = kSceneFilter;
    object.picture = entry_of(&filter.pictures, 0);
    const Rect16 size = size_of(object.picture.get());
    object.rect = {filter.position.v, filter.position.h,
                   static_cast<i16>(filter.position.v + size.bottom),
                   static_cast<i16>(filter.position.h + size.right)};
    object.point = centre_of(object.rect);
    // New fish get depths up to 400, so the bubbles start one step beyond the deepest of them.
    object.depth = kBubblesDepth;
    return insert(object);
}

// A missing record also returns 0, so 0 alone does not prove that an object was made.
i16 New_Fish_Scene_Object(i16 fish) {
    const Fish_Record* record = world().fish.get(fish);
    if (record == nullptr) return 0;
    Scene_Object object;
    object.active = 1;
    object.type = kSceneFish;
    object.index = fish;
    object.orientation = Ranged_Random(0, 7);
    object.heading = Ranged_Random(0, 5);
    object.turn_dir = 0;
    object.need_move = 0;
    object.depth = Ranged_Random(1, 400);

    const bool staged = Is_Fish_Species_3400(fish);

    if (record->death_time != 0) {
        Init_Fish_Movement(object);
        // Set after Init_Fish_Movement, so these two values stand whatever that call writes into
        // the object.
        object.active = 0;
        object.mover = kMoverDead;
    } else {
        object.mover = kMoverFree;
        // It starts at a height its species keeps to (a sick fish low down), with a pause.
        object.point = Pick_Swim_Point_At_Level(object);
        // The point has to be picked before this, because the first rectangle is centred on it.
        if (staged) {
            object.rect = first_fish_rect(fish, object.point);
            // A staged fish shows its stage's first pause frame until its first step.
            object.picture = Staged_Pause_Frame(object);
        } else {
            Begin_Pause(object, object.sprite, object.rect);
        }
        object.target = Choose_Swim_Target(object, 0);
        // Clamping needs the rectangle that the pause or the stage frame has just supplied, so it
        // cannot move above that choice.
        Clamp_Sprite_To_Tank(world().aquarium.tank_rect, object.rect, object.point, object.depth);
        Go_To_Random_Food_Piece(object);
        if (record->life_stage == kAdultStage) object.colour_variant = record->colour_variant;
    }
    // This applies to living and dead fish alike. A carried fish still gets its object in the
    // scene; only its pose differs.
    if (record->carrier_fish != kNoIndex) object.pose = kHiddenPose;
    return insert(object);
}

// Unlike a fish made by New_Fish_Scene_Object, a living one begins with a turn instead of a pause,
// from a fixed height, and its depth is drawn from 100 up instead of 1.
i16 Place_Imported_Fish(i16 fish) {
    const Fish_Record* record = world().fish.get(fish);
    if (record == nullptr) return 0;
    Scene_Object object;
    Init_Scene_Object(object);
    object.active = 1;
    object.type = kSceneFish;
    object.index = fish;
    object.depth = Ranged_Random(100, 400);
    if (record->death_time != 0) {
        Init_Fish_Movement(object);
    } else {
        const Rect16& tank = world().aquarium.tank_rect;
        object.mover = kMoverFree;
        // The maximum keeps the range from turning round in a narrow tank: a right edge of 60
        // would give 25 as the upper end, which is raised to 35, leaving 35 as the one choice.
        object.point = {kImportTop,
                        Ranged_Random(kImportMargin,
                                      std::max(kImportMargin,
                                               static_cast<i16>(tank.right - kImportMargin)))};
        object.rect = first_fish_rect(fish, object.point);
        // The swim down from the top heads for the start point.
        object.target = Pick_Start_Swim_Point(object);
        // The turn is handed a copy of the rectangle, which is written back before clamping so
        // that the clamp works on the turned fish.
        Rect16 rect = object.rect;
        if (Is_Fish_Species_3400(fish)) {
            Start_Swim_Turn(object, object.picture, rect, kHeadingDownRight);
        } else {
            Begin_Turn(object, object.sprite, rect, kHeadingDownRight);
        }
        object.rect = rect;
        Clamp_Sprite_To_Tank(tank, object.rect, object.point, object.depth);
        Go_To_Random_Food_Piece(object);
        if (record->life_stage == kAdultStage) object.colour_variant = record->colour_variant;
    }
    if (record->carrier_fish != kNoIndex) object.pose = kHiddenPose;
    return insert(object);
}

// Both the plant and its type must exist, or 0 comes back with nothing inserted. The type decides
// whether the object is active, since only animated plants have frames to step through.
i16 New_Plant_Scene_Object(i16 plant) {
    World& w = world();
    const Plant_Record* record = w.plants.get(plant);
    const Plant_Type_Record* type = record ? w.plant_types.get(record->type) : nullptr;
    if (type == nullptr) return 0;
    Scene_Object object;
    object.active = type->animated;
    object.type = kScenePlant;
    object.index = plant;
    // The size comes from the record's own rectangle, not from the picture chosen below, so the
    // plant keeps its place even if that picture is missing.
    object.rect = standing_rect(Offset_Rect_To_Origin(record->picture_rect), record->horizontal);
    object.point = centre_of(object.rect);
    object.depth = record->depth;
    const Picture_List* animation = type->animation_pictures.get();
    if (animation != nullptr && animation->count > 0) {
        // A random start lets plants of one type begin on different frames; a list of 5 gives
        // steps 0 to 4. The step is not moved on here, so the first Advance_Sprite_Frame picks
        // this same frame again.
        object.step = static_cast<u16>(Ranged_Random(0, static_cast<i16>(animation->count - 1)));
    }
    if (type->animated) {
        object.picture = entry_of(animation, object.step);
    } else {
        // A variant outside the type's list ends as a null picture through entry_of.
        const i16 variant = shows_first_variant(type->name) ? 0 : record->picture;
        object.picture = entry_of(&type->pictures, variant);
    }
    return insert(object);
}

i16 New_Accessory_Scene_Object(i16 accessory) {
    const Accessory_Record* record = world().accessories.get(accessory);
    if (record == nullptr) return 0;
    Scene_Object object;
    object.active = record->animated;
    object.type = kSceneAccessory;
    object.index = accessory;
    // With an empty list the step keeps its default and the picture is null, so the rectangle
    // below has no size and lies on the tank's bottom line.
    if (record->pictures.count > 0) {
        object.step =
            static_cast<u16>(Ranged_Random(0, static_cast<i16>(record->pictures.count - 1)));
    }
    object.picture = entry_of(&record->pictures, object.step);
    object.rect = standing_rect(size_of(object.picture.get()), record->horizontal);
    object.point = centre_of(object.rect);
    object.depth = record->depth;
    return insert(object);
}

i16 New_Egg_Scene_Object(i16 egg) {
    const Egg_Record* record = world().eggs.get(egg);
    if (record == nullptr || record->laid_time == 0) return 0;
    Scene_Object object;
    object.active = 0;
    object.type = kSceneEgg;
    object.index = egg;
    object.point = {record->vertical, record->horizontal};
    object.picture = record->picture;
    const Rect16 size = size_of(object.picture.get());
    object.rect = centred_rect(object.point, size.right, size.bottom);
    object.depth = record->depth;
    // The rectangle must already be centred on the point here, since both are handed over together
    // to be kept inside the tank.
    Keep_Sprite_In_Tank(object.rect, object.point, object.depth);
    return insert(object);
}

void Advance_Sprite_Frame(Scene_Object& object, OffscreenRef& picture) {
    const Picture_List* list = frames_of(object);
    if (list == nullptr || list->count <= 0) return;
    const i16 count = std::min<i16>(list->count, kPictureListSize);
    // Taking the remainder first brings any stored step into the list: with 4 pictures, step 9
    // shows entry 1 and leaves 2, and step 3 shows entry 3 and wraps to 0.
    const i16 step = static_cast<i16>(object.step % count);
    picture = list->entries[static_cast<size_t>(step)].picture;
    object.step = static_cast<u16>(Floor_Mod(static_cast<i16>(step + 1), count));
}

// The pointer is kept without ownership. Passing null goes back to the quiet default, which is the
// way to uninstall a pairing before it is destroyed.
void Set_Pair_Linking(PairLinking* linking) {
    g_pairing = linking != nullptr ? linking : &g_no_pairing;
}

i16 Init_Female_Fish_Events() {
    World& w = world();
    i16 result = 0;
    for (i16 fish = 0; fish < w.fish.count(); ++fish) {
        const Fish_Record* female = w.fish.get(fish);
        // Going by the females alone handles a pair once instead of from both sides. A female with
        // no mating under way is passed over.
        if (female == nullptr || female->sex != 'F' || female->mating_state == 0) continue;
        if (w.fish.get(female->mate) == nullptr) continue;
        // The link record is kept in this process, so a female without one has nowhere to hold it
        // and is skipped.
        const i16 process = Find_Process(kProcessFish, kMatingSubKind, fish);
        if (process == kNoIndex) continue;
        // An empty answer means that no link was attempted and leaves the result of an earlier
        // pair standing.
        if (const auto linked = g_pairing->link_pair(fish, female->mate, w.processes[process].link))
            result = *linked;
    }
    return result;
}

i16 Find_Spawning_Plant(Rect16& rect) {
    return find_spawning(kScenePlant, rect);
}

i16 Find_Spawning_Accessory(Rect16& rect) {
    return find_spawning(kSceneAccessory, rect);
}

// Where objects overlap, the first in list order wins. A kind other than plant or accessory finds
// nothing, because is_spawning_place rejects it.
i16 Find_Spawning_Sprite_At(i16 kind, Point16 point) {
    const SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        const Scene_Object& object = scene[i];
        if (object.type == kind && is_spawning_place(object) && holds_inclusive(object.rect, point))
            return i;
    }
    return kNoIndex;
}

// Every plant and accessory counts here, spawning place or not, and the edges follow point_in_rect
// instead of the inclusive test used for spawning places.
bool Point_In_Plant_Or_Accessory(Point16 point) {
    const SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        const Scene_Object& object = scene[i];
        if ((object.type == kScenePlant || object.type == kSceneAccessory) &&
            point_in_rect(point, object.rect))
            return true;
    }
    return false;
}

}  // namespace presentation
