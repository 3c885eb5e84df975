// Binding the presentation to the simulation below it and to the aquarium file above it.
#include "tank/presentation_binding.h"

#include "model/world.h"
#include "presentation/animation.h"
#include "presentation/egg_pictures.h"
#include "presentation/sprite_sets.h"
#include "presentation/tank_redraw.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_swimming.h"
#include "simulation/food_pieces.h"
#include "simulation/movement_seams.h"
#include "simulation/special_seams.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"

namespace {

const TankMovers kSimulationMovers{&Fish_Behaviour_Tick, &Fish_Behaviour_Tick_Staged,
                                   &Move_Food_Piece, &Step_Special_Object_Contact,
                                   &Add_Tank_Object};

}  // namespace

void Bind_Tank_Presentation() {
    Set_Fish_Frames(&Presentation_Fish_Frames());
    Set_Egg_Saver([](i16 egg) { return Save_Egg_Record(world().eggs[egg]); });
    Set_Tank_Movers(&kSimulationMovers);
    Install_Tank_Redraw_Services();
}

void Unbind_Tank_Presentation() {
    Set_Tank_Movers(nullptr);
    world().services.redraw_tank_area = nullptr;
    world().services.new_region = nullptr;
}
