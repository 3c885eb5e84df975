// Binding the presentation to the simulation below it and to the aquarium file above it.
#include "tank/presentation_binding.h"

#include "model/disk/fish_records.h"
#include "model/files/res_scope.h"
#include "model/fish_links.h"
#include "model/item_removal.h"
#include "model/world.h"
#include "presentation/animation.h"
#include "presentation/egg_pictures.h"
#include "presentation/scene_objects.h"
#include "presentation/sprite_sets.h"
#include "presentation/tank_redraw.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/mating.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_swimming.h"
#include "simulation/food_pieces.h"
#include "simulation/groups/parental_care.h"
#include "simulation/staged/staged_swimming.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/fish_removal.h"
#include "tank/newborn_records.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "simulation/special/special_links.h"
#include "simulation/special/tank_objects.h"

namespace {

const TankMovers kSimulationMovers{&Fish_Behaviour_Tick, &Fish_Behaviour_Tick_Staged,
                                   &Move_Food_Piece, &Step_Special_Object_Contact,
                                   &Add_Tank_Object};

// The breeding finds spawning places and makes clutch pictures here, and writes new clutches
// into the aquarium file and the egg ledger.
const BreedingServices kBreedingServices{
    .spawning_sprite_at = &Find_Spawning_Sprite_At,
    .find_spawning_plant = &Find_Spawning_Plant,
    .find_spawning_accessory = &Find_Spawning_Accessory,
    .make_egg_picture = &Make_Egg_Picture,
    .egg_picture_rect = &Egg_Picture_Rect,
    .export_egg_records = &Export_Egg_Records,
    .remove_egg_resources = [](u16 id) { return Remove_Egg_Resources(id, Aquarium_File()); },
    .register_egg = &Register_Egg,
    .save_egg_record = &Save_Egg_Record,
    .point_in_plant_or_accessory = &Point_In_Plant_Or_Accessory,
    .new_fish_id =
        [] {
            CurrentResFile current(Aquarium_File());
            return New_Res_Id(disk::Fish_Info_Record::kType);
        },
    .export_fish_records = &Export_Fish_Records,
    .remove_fish_resources = [](u16 id) { return Remove_Fish_Resources(id, Aquarium_File()); },
    .register_fish = &Register_Fish,
    .delete_fish = &Delete_Fish_Everywhere};

// The parents' care follows a clutch that leaves the tank.
const EggRemovalSteps kEggRemovalSteps{.leaving = &Release_Egg_Parents,
                                       .removed = &Drop_Egg_From_Guards};

}  // namespace

void Bind_Tank_Presentation() {
    Set_Fish_Frames(&Presentation_Fish_Frames());
    Set_Egg_Saver([](i16 egg) { return Save_Egg_Record(world().eggs[egg]); });
    Set_Tank_Movers(&kSimulationMovers);
    Install_Tank_Redraw_Services();
    Set_Breeding_Services(&kBreedingServices);
    Set_Link_Pair_Operation(&Link_Pair);
    Set_Egg_Removal_Steps(&kEggRemovalSteps);
}

void Unbind_Tank_Presentation() {
    Set_Tank_Movers(nullptr);
    Set_Breeding_Services(nullptr);
    Set_Link_Pair_Operation(nullptr);
    Set_Egg_Removal_Steps(nullptr);
    world().services.redraw_tank_area = nullptr;
    world().services.new_region = nullptr;
}
