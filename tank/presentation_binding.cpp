// Binding the presentation to the simulation below it and to the aquarium file above it.
#include "tank/presentation_binding.h"

#include "model/world.h"
#include "presentation/egg_pictures.h"
#include "presentation/sprite_sets.h"
#include "simulation/fish_looks.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"

void Bind_Tank_Presentation() {
    Set_Fish_Frames(&Presentation_Fish_Frames());
    Set_Egg_Saver([](i16 egg) { return Save_Egg_Record(world().eggs[egg]); });
}
