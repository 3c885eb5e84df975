// Building clutch pictures and placing clutches in the band above the gravel.
#include "presentation/egg_pictures.h"
#include "toolbox/result_codes.h"

#include <algorithm>

#include "model/fish_setters.h"
#include "presentation/placement.h"
#include "presentation/scene_objects.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/os_error.h"
#include "toolbox/random.h"
#include "toolbox/res/res_file.h"

using toolbox::Four_CC;
using toolbox::kCodeOutOfMemory;
using toolbox::kResFNotFound;
using toolbox::Map_Os_Error;
using toolbox::Ranged_Random;
using toolbox::Rect16;

using model::ClutchPictureSize;
using model::Egg_Record;
using model::kSceneAccessory;
using model::kScenePlant;
using model::OffscreenRef;
using model::Scene_Object;
using model::Set_Egg_Record;
using model::Species_Record;
using model::TankDisplayState;
using model::World;
using model::world;
using toolbox::BlackOnWhiteScope;
using toolbox::Copy_Offscreen_Bits;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Empty_Rect;
using toolbox::Erase_Rect;
using toolbox::kCopyTransparent;
using toolbox::Load_Picture_Offscreen;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Point16;

namespace presentation {

namespace {

// Builds the picture of an egg clutch by scattering copies of a single egg over a white offscreen,
// and places the clutch in the band above the gravel according to its depth. Build_Egg_Picture
// leads: it works on a copy of the clutch's record, loads the egg for the species and stage, has
// the picture made, moves the scene object, then writes the record back and passes its index to
// the saver. The stage is worked out from the age in a separate call, which has to come first for
// the picture to match the age.
constexpr ClutchPictureSize kFloorClutch{40, 15};
constexpr ClutchPictureSize kSpawningClutch{40, 30};

EggSaver g_no_saver;
// Not owned, and never null: without a saver set it points at the default one, whose save_egg
// always returns an error code. A saver must outlive its use here or be taken out with
// Set_Egg_Saver(nullptr).
EggSaver* g_saver = &g_no_saver;

bool at_spawning_place(Point16 point) {
    return Find_Spawning_Sprite_At(kScenePlant, point) >= 0 ||
           Find_Spawning_Sprite_At(kSceneAccessory, point) >= 0;
}

}  // namespace

Rect16 Egg_Picture_Rect(bool on_plant, i16 species) {
    const Species_Record* s = world().species.get(species);
    ClutchPictureSize size = on_plant ? kSpawningClutch : kFloorClutch;
    if (s != nullptr) {
        const ClutchPictureSize& stored = on_plant ? s->spawning_clutch : s->floor_clutch;
        // A stored size counts only when both sides are positive; with a width of 50 and a height
        // of 0 the whole default is used, not a mixture.
        if (stored.width > 0 && stored.height > 0) size = stored;
    }
    return {0, 0, size.height, size.width};
}

void Scatter_Egg_Sprites(i16 count, const Rect16& rect, Offscreen_Port* egg_sprite,
                         Offscreen_Port* offscreen) {
    const CurrentPortScope keep(offscreen);
    const BlackOnWhiteScope colours;
    Erase_Rect(&offscreen->port_rect);
    // Without an egg sprite the picture stays plain white.
    if (egg_sprite == nullptr) return;
    const Rect16 egg = Offset_Rect_To_Origin(egg_sprite->port_rect);
    // The room left for shifting an egg: in a picture 40 wide an egg 8 wide moves by at most 32,
    // so its right edge stays within 40. An egg larger than the picture gives 0 and stays at the
    // top left.
    const i16 free_width = static_cast<i16>(std::max(0, (rect.right - rect.left) - egg.right));
    const i16 free_height = static_cast<i16>(std::max(0, (rect.bottom - rect.top) - egg.bottom));
    for (i16 i = 0; i < count; ++i) {
        Rect16 place = egg;
        Offset_Rect(&place, Ranged_Random(0, free_width), Ranged_Random(0, free_height));
        // Transparent, so that the white around one egg does not wipe out the eggs it overlaps.
        Copy_Offscreen_Bits(egg_sprite->pixel_map, offscreen->pixel_map, &egg_sprite->port_rect,
                            &place, kCopyTransparent, nullptr);
    }
}

i16 Make_Egg_Picture(i16 count, bool on_plant, Offscreen_Port* egg_sprite, Egg_Record& egg,
                     i16 species) {
    const Rect16 rect = Egg_Picture_Rect(on_plant, species);
    if (Empty_Rect(&rect)) return kErrNoClutchPicture;
    Offscreen_Port* picture = nullptr;
    {
        const CurrentPortScope keep;
        if (New_Offscreen(&picture, 8, &rect) != 0) return kCodeOutOfMemory;
    }
    Scatter_Egg_Sprites(count, rect, egg_sprite, picture);
    // The record's reference now owns the offscreen and disposes of it with the last holder. Both
    // error returns come earlier, so a failure leaves the record untouched.
    egg.picture = OffscreenRef(picture, &Dispose_Offscreen);
    // Vertical first: a picture 40 wide and 15 high has its centre at 7, 20.
    egg.picture_centre = {static_cast<i16>(rect.bottom / 2), static_cast<i16>(rect.right / 2)};
    return 0;
}

void Set_Egg_Stage_From_Age(Egg_Record& egg) {
    const Species_Record* species = world().species.get(egg.species);
    if (species == nullptr || species->egg_stages < 1) return;
    // Limits the species' stage count to the table's size, so the loop cannot read past its end.
    const size_t stages =
        std::min(static_cast<size_t>(species->egg_stages), species->egg_stage_days.size());
    const i64 days = egg.age / 1440;
    // Searches from the last stage down for the first one already reached. With stages starting at
    // days 0, 2 and 5, an age of 4320 minutes is 3 days and gives stage 2. When none is reached,
    // the old stage stays.
    for (size_t i = stages; i-- > 0;) {
        if (species->egg_stage_days[i] <= days) {
            egg.picture_stage = static_cast<i16>(i + 1);
            return;
        }
    }
}

i16 EggSaver::save_egg(i16 /*egg*/) {
    return Map_Os_Error(kResFNotFound);
}

void Set_Egg_Saver(EggSaver* saver) {
    g_saver = saver != nullptr ? saver : &g_no_saver;
}

i16 Build_Egg_Picture(Scene_Object& object) {
    World& w = world();
    const Egg_Record* stored = w.eggs.get(object.index);
    if (stored == nullptr) return 0;
    Egg_Record egg = *stored;
    const Species_Record* species = w.species.get(egg.species);
    // Pictures of a species follow its id by stage: id 3000 at stage 2 loads picture 3002.
    const i16 id = static_cast<i16>((species ? species->id : 0) + egg.picture_stage);
    Offscreen_Port* single = nullptr;
    if (const i16 e = Load_Picture_Offscreen(id, Four_CC("EGPC"), &single, nullptr)) return e;
    const OffscreenRef single_egg(single, &Dispose_Offscreen);
    // The spawning place is looked up at the object's present point, so this has to run before the
    // point is moved below.
    if (const i16 e =
            Make_Egg_Picture(egg.count, at_spawning_place(object.point), single, egg, egg.species))
        return e;

    object.picture = egg.picture;
    const Rect16 size = Offset_Rect_To_Origin(egg.picture->port_rect);
    const i16 width = size.right, height = size.bottom;
    const TankDisplayState::GravelInfo& gravel = w.display.gravel;
    const double band = gravel.band;
    // Depth 0 to 400 is spread over the height of the band. With a band of 80, gravel height 10,
    // tank bottom 400, depth 200 and a clutch 15 high: 40 + 310 - 7 = 343.
    object.point.v =
        static_cast<i16>(object.depth * (band / 400.0) +
                         (w.aquarium.tank_rect.bottom - gravel.band - gravel.height) - height / 2);
    object.rect = size;
    Offset_Rect(&object.rect, static_cast<i16>(object.point.h - width / 2),
                static_cast<i16>(object.point.v - height / 2));
    Keep_Sprite_In_Tank(object.rect, object.point, object.depth);

    // Read after Keep_Sprite_In_Tank, so the record gets the object's final place.
    egg.horizontal = object.point.h;
    egg.vertical = object.point.v;
    egg.changed = 1;
    egg.picture_changed = 1;
    // The saver is given only the index, so the record must be back in the list before it is
    // called.
    Set_Egg_Record(object.index, egg);
    return g_saver->save_egg(object.index);
}

// The position counts in the scene list, whereas the object's own index, used for the record,
// counts in the egg list. A position without an object gives 0.
i16 Build_Egg_Sprite_Picture(i16 list_position) {
    Scene_Object* object = world().scene.get(list_position);
    return object ? Build_Egg_Picture(*object) : 0;
}

}  // namespace presentation
