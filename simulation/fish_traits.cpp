// The staged-species test, the mouth-brooding test and the size of a fish on screen.
#include "simulation/fish_traits.h"

#include <cmath>

#include "model/fish_access.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/numerics.h"
#include "simulation/staged/stage_table.h"

namespace sim {

using model::Fish_Record;
using model::kNoIndex;
using model::world;
using toolbox::Packed_Sprite;
using toolbox::Rect16;

bool is_mouth_brooding(const Fish_Record& fish) {
    return fish.mouth_clutch != kNoIndex || fish.young_count >= 1;
}

namespace {

Fish_Record& fish_at(i16 fish) {
    return world().fish[fish];
}

// The first frame's rectangle that sizes the fish: its growth stage's for a staged fish.
Rect16 first_frame(i16 fish) {
    if (Is_Fish_Species_3400(fish)) {
        return Get_Stage_Value(Stage_From_Age(fish, fish_at(fish).age));
    }
    Packed_Sprite frame;
    Get_Fish_Frame(frame, fish, 0, 0);
    return frame.frame;
}

}  // namespace

i16 Fish_Scaled_Width(i16 fish) {
    const Rect16 frame = first_frame(fish);
    return sim::trunc_i16(frame.right * static_cast<double>(fish_at(fish).size_h) / 100.0);
}

i32 Fish_Scaled_Area(i16 fish) {
    const Rect16 frame = first_frame(fish);
    const double h = fish_at(fish).size_h;
    return sim::trunc_i32(frame.right * h / 100.0) * sim::trunc_i32(frame.bottom * h / 100.0);
}

i32 Fish_Mass(i16 fish) {
    i32 area = Fish_Scaled_Area(fish);
    if (area <= 0) area = 1;
    const i32 mass = sim::round_i32(std::sqrt(static_cast<double>(area)));
    return mass <= 0 ? 1 : mass;
}

bool Is_Fish_Species_3400(i16 fish) {
    const Fish_Record& f = world().fish[fish];
    return world().species[f.species].id == 3400;
}

bool Fish_Frame_Known(i16 fish) {
    const Rect16 frame = first_frame(fish);
    return frame.right > frame.left && frame.bottom > frame.top;
}

}  // namespace sim
