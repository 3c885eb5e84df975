// Making a clutch from both parents and putting a laid one into the tank.
#include "simulation/breeding/clutches.h"
#include <algorithm>
#include "simulation/process_registry.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/res/res_file.h"

#include <cstring>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/item_access.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/genes_services.h"
#include "simulation/catching_up.h"
#include "simulation/fish_health.h"
#include "simulation/groups/parental_care.h"
#include "simulation/sim_clock.h"
#include "simulation/swim_bounds.h"
#include "toolbox/numbers.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Round_Double;

namespace sim {

using model::Add_Egg_Record;
using model::Egg_Record;
using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::Get_Species_Max_Clutch;
using model::Get_Species_Min_Clutch;
using model::Init_Egg_Record;
using model::Insert_Sprite;
using model::Insert_Sprite_Redraw;
using model::Is_Fish_Sick;
using model::kNoIndex;
using model::kProcessEgg;
using model::kSceneAccessory;
using model::kSceneEgg;
using model::kScenePlant;
using model::NamedId;
using model::OffscreenRef;
using model::Remove_Processes_Of;
using model::Scene_Object;
using model::Species_Record;
using model::World;
using model::world;
using toolbox::Offset_Rect;
using toolbox::Offset_Rect_To_Origin;
using toolbox::Point16;

namespace {

// A species with this babyType gets a laid_time of 0 in Create_Egg_From_Parents; any other gets
// the clock.
constexpr i16 kCarriedInside = 2;

NamedId entry_of(const Fish_Record& fish) {
    return NamedId{fish.name, fish.own_id};
}

}  // namespace

// Hers minus 1, held at 1 or more, so a mother at depth 1 gives 1. A mother without a scene object
// gives a random depth between 1 and 400.
i16 Egg_Depth(i16 mother) {
    if (const Scene_Object* her = Find_Fish_Sprite_Handle(mother))
        return static_cast<i16>(std::max(her->depth - 1, 1));
    return Ranged_Random(1, 400);
}

// With 40 eggs, an egg time of 1440 and 180 minutes the plain loss is 40 x 180 / 1440 = 5, which
// leaves 35. The result is not held at 0: minutes beyond the egg time can take it below, so
// callers must test for less than 1.
void Calc_Egg_Loss(i16 egg, i16 species, u32 minutes, i16& count) {
    const Species_Record* s = world().species.get(species);
    if (count <= 0 || s == nullptr || s->breed.eggOutTime == 0) return;
    if (Is_Water_Acceptable(species)) return;
    double loss = static_cast<double>(count) * minutes / s->breed.eggOutTime;
    // The guard factor works on the fractional loss, before rounding; afterwards a small loss
    // could already have become 0.
    Egg_Guard_Loss_Factor(egg, loss);
    count = static_cast<i16>(count - Round_Double(loss));
}

i16 Initial_Egg_Count(i16 mother, i16 father) {
    i16 n = Ranged_Random(Get_Species_Min_Clutch(mother), Get_Species_Max_Clutch(mother));
    // The cast drops the fraction: 10 eggs become 7, and a single egg becomes 0.
    if (Is_Fish_Sick(mother)) n = static_cast<i16>(n * 0.75);
    if (n < 1) return 0;
    // The clutch has no table entry yet, so kNoIndex stands for it, and the loss is that of a
    // single minute.
    Calc_Egg_Loss(kNoIndex, world().fish[father].species, 1, n);
    return n > 0 ? n : 0;
}

// The record is filled and given its picture and place first, then written to the file, then given
// its genes, and enters the table last. A failure before the export has nothing to take back; a
// failure after it must remove the file resources under egg.id.
i16 Create_Egg_From_Parents(i16 mother, i16 father, Point16 point, i16& out_egg) {
    World& w = world();
    const Fish_Record& mom = w.fish[mother];
    const Fish_Record& dad = w.fish[father];
    const Species_Record& species = w.species[mom.species];
    BreedingServices& s = breeding_services();

    Egg_Record egg;
    Init_Egg_Record(egg);
    egg.species = mom.species;
    const u32 now = Sim_Clock();
    egg.laid_time = species.breed.babyType == kCarriedInside ? 0 : now;
    egg.age = 0;
    egg.own_id = now;
    // The parents' inherited blocks are stored in the clutch, and Init_Baby_Fish mixes the young's
    // traits from these and not from the parents' records.
    egg.father_block = dad.inherited;
    egg.mother_block = mom.inherited;
    egg.name = mom.name;
    egg.mother = entry_of(mom);
    egg.father = entry_of(dad);
    egg.count = Initial_Egg_Count(mother, father);
    // A count of 0 does not cancel the laying: it is replaced by 1 to 5 eggs, so a clutch made
    // here starts with at least one.
    if (egg.count < 1) egg.count = Ranged_Random(1, 5);

    const bool on_plant = Is_At_Spawning_Place(point);
    const OffscreenRef single = species.sprites.leading_picture;
    if (const i16 r = s.make_egg_picture(egg.count, on_plant, single.get(), egg, egg.species))
        return r;

    egg.horizontal = point.h;
    egg.vertical = point.v;
    egg.depth = Egg_Depth(mother);
    if (const std::optional<Rect16> size = s.egg_picture_rect(on_plant, egg.species)) {
        Rect16 rect = *size;
        // Half of right and bottom is half the size only for a rectangle that starts at 0, 0. One
        // of 40 by 20 at point 100, 50 moves by 80 and 40 and so spans 80 to 120 across.
        Offset_Rect(&rect, static_cast<i16>(point.h - rect.right / 2),
                    static_cast<i16>(point.v - rect.bottom / 2));
        // The clamp gets a copy of the point, and the record takes its place from that copy, so
        // the stored place is the clamped one.
        Point16 placed = point;
        Clamp_Sprite_To_Tank(w.aquarium.tank_rect, rect, placed, egg.depth);
        egg.horizontal = placed.h;
        egg.vertical = placed.v;
    }

    if (const i16 r = s.export_egg_records(egg, mother, father); r != 0) return r;
    // A patterned clutch carries both parents' genes; without them the clutch goes again.
    if (Breeds_With_Genes(egg.species)) {
        const i16 r = genes_services().create_egg_genes(egg.id, mom.id, dad.id);
        if (r != 0) {
            s.remove_egg_resources(egg.id);
            return r;
        }
    }
    // Being the last step that can fail, this needs no removal from the table, only from the file.
    if (const i16 r = Add_Egg_Record(egg, out_egg); r != 0) {
        s.remove_egg_resources(egg.id);
        return r;
    }
    return 0;
}

// A result of 0 or more from either search is a hit; plants are searched only when no accessory
// holds the point.
bool Is_At_Spawning_Place(Point16 point) {
    BreedingServices& s = breeding_services();
    return s.spawning_sprite_at(kSceneAccessory, point) >= 0 ||
           s.spawning_sprite_at(kScenePlant, point) >= 0;
}

void Place_Egg_Sprite(Point16 point, Scene_Object& object, i16 egg) {
    const Egg_Record& e = world().eggs[egg];
    object.active = 0;
    object.type = kSceneEgg;
    object.index = egg;
    object.point = point;
    object.picture = e.picture;
    object.depth = e.depth;
    if (e.picture) {
        // Moved to the origin first, so that right and bottom are the width and height which the
        // centring halves. Without a picture the object keeps the rectangle it came with.
        object.rect = Offset_Rect_To_Origin(e.picture->port_rect);
        Offset_Rect(&object.rect, static_cast<i16>(point.h - object.rect.right / 2),
                    static_cast<i16>(point.v - object.rect.bottom / 2));
    }
    Clamp_Sprite_To_Tank(world().aquarium.tank_rect, object.rect, object.point, object.depth);
}

i16 Start_Egg_Clutch(i16 egg, Point16 point) {
    if (const i16 r = Add_Egg_Processes(egg); r != 0) {
        // Add_Egg_Processes may have added one process before failing on another, so the removal
        // runs on this path too.
        Remove_Processes_Of(kProcessEgg, egg);
        return r;
    }
    Scene_Object object;
    Place_Egg_Sprite(point, object, egg);
    i16 at = kNoIndex;
    // While catching up the object goes in without a redraw. If it cannot go in, the processes
    // added above are removed, so none is left for a clutch that did not start.
    const i16 r = catching_up() ? Insert_Sprite(object, at) : Insert_Sprite_Redraw(object, at);
    if (r != 0) Remove_Processes_Of(kProcessEgg, egg);
    return r;
}

}  // namespace sim
