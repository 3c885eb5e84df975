// Joining and leaving the groups, broods and care as fish come and go.
#include "simulation/groups/group_membership.h"

#include "simulation/groups/broods.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/parental_care.h"
#include "simulation/groups/social_groups.h"

namespace sim {

using model::Fish_Record;

void Join_Loaded_Fish_Groups(i16 fish) {
    Join_Elder_Group(fish);
    Join_Brood(fish);
    Count_Class_2800_Fish(fish);
}

void Restore_Loaded_Groups() {
    Update_Egg_Guards();
    Update_Broods();
    Update_Social_Mode();
    Restore_Groups_After_Load();
}

void Join_Imported_Fish_Groups(i16 fish) {
    Join_Elder_Group(fish);
    Count_Class_2800_Fish(fish);
    Update_Social_Mode();
    Join_Brood(fish);
    if (const Fish_Record* f = groups::fish_at(fish); f && f->brood >= 0) Update_Brood(f->brood);
    Guard_Offspring(fish);
}

void Dying_Fish_Leaves_Groups(i16 fish) {
    Leave_Social_Group(fish);
    Leave_Brood(fish);
    End_Fish_Care(fish);
    // A dead fish no longer counts among the living fish of species 2800.
    Uncount_Class_2800_Fish(fish, true);
    Update_Social_Mode();
}

void Removed_Fish_Leaves_Groups(i16 fish) {
    Leave_Social_Group(fish);
    Leave_Brood(fish);
    End_Fish_Care(fish);
    Uncount_Class_2800_Fish(fish);
    Update_Social_Mode();
}

void Renumber_Groups_After_Fish(i16 removed) {
    Remove_Fish_From_Social(removed);
}

}  // namespace sim
