// Taking a fish out of the tank with everything that refers to it.
#include "tank/fish_removal.h"

#include "genetics/pattern_cache.h"
#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/item_access.h"
#include "model/item_removal.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/feeding.h"
#include "simulation/groups/group_membership.h"
#include "simulation/staged/relations.h"
#include "simulation/swim_zones.h"

using sim::Adjust_Species_Zone;
using sim::Leave_Food_Piece;
using sim::Removed_Fish_Leaves_Groups;
using sim::Renumber_Fish_Relations;
using sim::Renumber_Groups_After_Fish;

using model::Find_Fish_Sprite;
using model::Fish_Record;
using model::Get_Fish_Link_State;
using model::Is_Species_Unused;
using model::kMoverFood;
using model::kNoIndex;
using model::kProcessFish;
using model::Remove_Fish_Resources_By_Index;
using model::Remove_Processes_Of;
using model::Remove_Species;
using model::Remove_Sprite_Redraw;
using model::Renumber_After_Fish;
using model::Report_Resource_Removal;
using model::Species_Has_Zone_Data;
using model::Undo_Fish_Links;
using model::World;
using model::world;

using toolbox::OsErr;

namespace tank {

using genetics::Release_Pattern;

namespace {

// The mate a fish kept after its link ended is outside the renumbering of the model: a value
// naming the removed fish names none, so that no index is left pointing at whichever fish takes
// its place.
void forget_removed_fish(i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        if (f.mate == removed) {
            f.mate = kNoIndex;
            f.changed = 1;
        }
    }
}

}  // namespace

OsErr Remove_Fish(i16 fish) {
    if (world().fish.get(fish) == nullptr) return 0;
    if (const i16 link = Get_Fish_Link_State(fish); link != 0) Undo_Fish_Links(fish, link);
    return Delete_Fish_Everywhere(fish);
}

OsErr Delete_Fish_Everywhere(i16 fish) {
    World& w = world();
    const Fish_Record* f = w.fish.get(fish);
    if (f == nullptr) return 0;
    const i16 species = f->species;
    const bool alive = f->death_time == 0;

    if (const i16 sprite = Find_Fish_Sprite(fish); sprite >= 0) {
        if (w.scene[sprite].mover & kMoverFood) Leave_Food_Piece(w.scene[sprite]);
        Remove_Sprite_Redraw(sprite);
    }
    // The fish's reference on its pattern set goes once no scene object draws its frames.
    Release_Pattern(fish);
    Remove_Processes_Of(kProcessFish, fish);
    if (alive && Species_Has_Zone_Data(species)) Adjust_Species_Zone(species, -1);
    Removed_Fish_Leaves_Groups(fish);

    Report_Resource_Removal(Remove_Fish_Resources_By_Index(fish));
    w.fish.remove(fish);
    forget_removed_fish(fish);
    Renumber_Fish_Relations(fish);
    Renumber_After_Fish(fish);
    Renumber_Groups_After_Fish(fish);
    if (species >= 0 && Is_Species_Unused(species)) Remove_Species(species);
    return 0;
}

}  // namespace tank
