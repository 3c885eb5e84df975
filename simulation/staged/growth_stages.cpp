// A staged fish moved into the stage of its age.
#include "simulation/staged/growth_stages.h"

#include "model/world.h"
#include "simulation/staged/stage_frames.h"

namespace sim {

using model::Fish_Record;
using model::World;
using model::world;

namespace {

// The fish takes the frames of its stage once they load and gives back those it held; until
// then it keeps drawing the set it holds. A stage whose load failed is not tried again until
// the world is reset, so its error is returned once.
i16 take_stage_frames(Fish_Record& f, i16 stage) {
    if (f.frame_stage == stage) return 0;
    if (stage != kNoStage) {
        if (Stage_Frames_Failed(stage)) return 0;
        if (const i16 e = Acquire_Stage_Frames(stage); e != 0) {
            Release_Stage_Frames(stage);
            return e;
        }
    }
    if (f.frame_stage != kNoStage) Release_Stage_Frames(f.frame_stage);
    f.frame_stage = stage;
    return 0;
}

}  // namespace

i16 Set_Fish_Growth_Stage(i16 fish, i16 stage) {
    Fish_Record& f = world().fish[fish];
    if (f.growth_stage == stage) return 0;
    // The stage's rules (hunger, guarding, hunting) follow the age whatever the frames do.
    f.growth_stage = stage;
    return take_stage_frames(f, stage);
}

i16 Update_Fish_Stages() {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        if (!Is_Species_3400(w.fish[i].species)) continue;
        if (const i16 e = Set_Fish_Growth_Stage(i, Stage_From_Age(i, w.fish[i].age)); e != 0) {
            return e;
        }
    }
    return 0;
}

}  // namespace sim
