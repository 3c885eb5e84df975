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
    // A staged fish is measured by its age's stage rectangle, not by its current sprite.
    if (Is_Fish_Species_3400(fish)) {
        return Get_Stage_Value(Stage_From_Age(fish, fish_at(fish).age));
    }
    Packed_Sprite frame;
    Get_Fish_Frame(frame, fish, 0, 0);
    return frame.frame;
}

}  // namespace

// Frame and size percent are captured here, so an instance does not follow later growth; build a
// new one after the fish changes.
FishFrameSize::FishFrameSize(i16 fish)
    : frame_(first_frame(fish)), size_h_(fish_at(fish).size_h) {}

bool FishFrameSize::known() const {
    return frame_.right > frame_.left && frame_.bottom > frame_.top;
}

i16 FishFrameSize::scaled_width() const {
    // Takes `right` as the width, which holds for frames starting at 0. A right edge of 57 at 60
    // percent gives 34.2, cut to 34.
    return sim::trunc_i16(frame_.right * size_h_ / 100.0);
}

i32 FishFrameSize::scaled_area() const {
    // Each side is truncated before multiplying: 57 x 33 at 50 percent gives 28 x 16 = 448.
    return sim::trunc_i32(frame_.right * size_h_ / 100.0) *
           sim::trunc_i32(frame_.bottom * size_h_ / 100.0);
}

i32 FishFrameSize::mass() const {
    i32 area = scaled_area();
    // An empty frame has area 0, so it is raised to 1 and the mass is never below 1. An area of
    // 448 gives 21.17, rounded to 21.
    if (area <= 0) area = 1;
    const i32 mass = sim::round_i32(std::sqrt(static_cast<double>(area)));
    return mass <= 0 ? 1 : mass;
}

i16 Fish_Scaled_Width(i16 fish) {
    return FishFrameSize(fish).scaled_width();
}

i32 Fish_Scaled_Area(i16 fish) {
    return FishFrameSize(fish).scaled_area();
}

i32 Fish_Mass(i16 fish) {
    return FishFrameSize(fish).mass();
}

bool Is_Fish_Species_3400(i16 fish) {
    const Fish_Record& f = world().fish[fish];
    return world().species[f.species].id == 3400;
}

bool Fish_Frame_Known(i16 fish) {
    return FishFrameSize(fish).known();
}

}  // namespace sim
