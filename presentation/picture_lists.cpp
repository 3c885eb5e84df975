// Picture lists of the tank's items.
#include "presentation/picture_lists.h"

#include "model/lifecycle.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/random.h"

using model::Accessory_Record;
using model::Egg_Record;
using model::Food_Record;
using model::kPictureListSize;
using model::OffscreenRef;
using model::Picture_List;
using model::Plant_Record;
using model::Plant_Type_Record;
using model::World;
using model::world;
using toolbox::Dispose_Offscreen;
using toolbox::Four_CC;
using toolbox::Load_Picture_Entry;
using toolbox::Load_Picture_List;
using toolbox::Offscreen_Port;
using toolbox::Point16;
using toolbox::Ranged_Random;

namespace presentation {

namespace {

// The index is checked against the stored count and the fixed array size, so a count larger than
// the array still cannot lead past its end.
OffscreenRef entry_of(const Picture_List* list, i32 n) {
    if (list == nullptr || n < 0 || n >= list->count || n >= kPictureListSize) return nullptr;
    return list->entries[static_cast<size_t>(n)].picture;
}

}  // namespace

i16 Load_Accessory_Pictures(Accessory_Record& accessory, u16 count) {
    return Load_Picture_List(accessory.id, static_cast<i16>(count), Four_CC("ACPC"),
                             &accessory.pictures);
}

i16 Load_Stored_Egg_Picture(Egg_Record& egg) {
    Offscreen_Port* picture = nullptr;
    Point16 centre;
    // An error returns before the record is touched, so the clutch keeps its former picture and
    // centre as a matching pair.
    if (const i16 e =
            Load_Picture_Entry(static_cast<i16>(egg.id), Four_CC("EGPP"), &picture, &centre))
        return e;
    // The reference takes over the raw offscreen with Dispose_Offscreen as its deleter, so no code
    // here may dispose of it as well.
    egg.picture = OffscreenRef(picture, &Dispose_Offscreen);
    egg.picture_centre = centre;
    return 0;
}

OffscreenRef Get_Plant_Picture(i16 plant, i16 n) {
    const World& w = world();
    const Plant_Record* p = w.plants.get(plant);
    // The pictures belong to the plant's type, so a missing plant and a missing type both end in
    // null.
    const Plant_Type_Record* type = p ? w.plant_types.get(p->type) : nullptr;
    return type ? entry_of(type->animation_pictures.get(), n) : nullptr;
}

OffscreenRef Get_Accessory_Picture(i16 accessory, i16 n) {
    const Accessory_Record* a = world().accessories.get(accessory);
    return a ? entry_of(&a->pictures, n) : nullptr;
}

OffscreenRef Get_Filter_Picture(i16 n) {
    return entry_of(&world().filter.pictures, n);
}

OffscreenRef Get_Food_Picture(i16 food) {
    const Food_Record* f = world().foods.get(food);
    // An empty list must leave here, because the draw below needs an upper bound of at least 1.
    if (f == nullptr || f->pictures.count <= 0) return nullptr;
    // The draw counts from 1 and entries from 0: with five pictures, 1 to 5 becomes entry 0 to 4.
    return entry_of(&f->pictures, Ranged_Random(1, f->pictures.count) - 1);
}

OffscreenRef Get_Egg_Position(i16 egg, Point16& centre) {
    const Egg_Record* e = world().eggs.get(egg);
    if (e == nullptr) return nullptr;
    // The centre is written only when the clutch exists; for an unknown clutch the caller's value
    // stays as it was.
    centre = e->picture_centre;
    return e->picture;
}

}  // namespace presentation
