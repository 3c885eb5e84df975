// The growth stages' table: the stage by age, its frame size, speeds and size percentage.
#include "simulation/staged/stage_table.h"

#include <array>

#include "model/world.h"

using toolbox::Rect16;

namespace sim {

using model::Species_Record;
using model::SpeedInfo;
using model::world;

namespace {

constexpr u32 kMinutesPerDay = 1440;

struct StageRow {
    u32 from_day;
    i16 height, width;
    i16 angle;
    double high, low;
    u32 p0, d1;  // size start percent and the day the stage ends
};

// Index 0 is the stage-0 rectangle; stages 1..6 follow.
constexpr std::array<StageRow, 7> kStages{{
    {0, 25, 21, 0, 0, 0, 0, 0},
    {0, 27, 40, 20, 0.12, 0.08, 100, 18},
    {18, 40, 75, 20, 0.11, 0.07, 100, 28},
    {28, 40, 100, 20, 0.11, 0.07, 100, 38},
    {38, 97, 300, 10, 0.022, 0.022, 36, 187},
    {187, 150, 470, 10, 0.02, 0.02, 68, 737},
    {737, 150, 520, 10, 0.02, 0.02, 90, 1117},
}};

bool is_stage(i16 stage) {
    return stage >= 1 && stage <= 6;
}

}  // namespace

bool Is_Species_3400(i16 species) {
    const Species_Record* s = world().species.get(species);
    return s != nullptr && s->id == kStagedSpecies;
}

i16 Stage_From_Age(i16, u32 age) {
    i16 stage = 1;
    for (i16 s = 2; s <= 6; ++s) {
        if (age >= kStages[static_cast<size_t>(s)].from_day * kMinutesPerDay) stage = s;
    }
    return stage;
}

Rect16 Get_Stage_Value(i16 stage) {
    const StageRow& row = kStages[static_cast<size_t>(stage >= 0 && stage <= 6 ? stage : 6)];
    return {0, 0, row.height, row.width};
}

void Get_Stage_Factors(i16 stage, SpeedInfo& block) {
    if (!is_stage(stage)) return;
    const StageRow& row = kStages[static_cast<size_t>(stage)];
    block.angle = row.angle;
    block.speed_factor_max = row.high;
    block.speed_factor_min = row.low;
}

i16 Staged_Size_Percent(i16 fish, u32 age) {
    const i16 stage = Stage_From_Age(fish, age);
    if (!is_stage(stage)) return 100;
    const StageRow& row = kStages[static_cast<size_t>(stage)];
    // Unsigned: the young stages stay at 100 and stage 6 grows past 100 after day 1114.
    const u32 start = row.from_day * kMinutesPerDay;
    const u32 span = (row.d1 - 3 - row.from_day) * kMinutesPerDay;
    const u32 percent = row.p0 + (age - start) * (100 - row.p0) / span;
    return static_cast<i16>(percent > 32767 ? 32767 : percent);
}

}  // namespace sim
