// Where the frames of a growth stage lie: the fourteen frame files and, per stage, the picture
// ids of its fourteen lists (pause, swim, turn, float and, for the grown stages, pose, mouth and
// hunting turn lists; right-facing first in each pair).
#pragma once

#include <array>

#include "toolbox/types.h"

namespace sim {

constexpr int kStageLists = 14;

// The frame files in the order they are opened.
constexpr std::array<const char*, 14> kStageFrameFiles{
    "aw1.rez",   "aw2.rez",   "aw3a.rez",  "aw3b.rez",  "aw3c.rez",  "aw3d.rez",  "aw4aa.rez",
    "aw4ab.rez", "aw4ac.rez", "aw4ad.rez", "aw4ba.rez", "aw4bb.rez", "aw4bc.rez", "aw4bd.rez"};

// The first picture id of a stage's frames.
constexpr i16 Stage_Frame_Base(i16 stage) {
    return static_cast<i16>(stage * 400 + 200);
}
struct StageListPlan {
    i16 first_id;
    i16 count;
};

// Where list `list` of the stage starts (an id) and how many pictures it asks for (0: the stage
// has no such list).
constexpr StageListPlan Stage_List_Plan(i16 stage, int list) {
    const i16 b = Stage_Frame_Base(stage);
    if (stage < 1 || stage > 6 || list < 0 || list >= kStageLists) return {0, 0};
    auto at = [b](int offset, int count) {
        return StageListPlan{static_cast<i16>(b + offset), static_cast<i16>(count)};
    };
    if (stage < 4) {
        constexpr int kYoung[8][2] = {{0, 32},  {40, 32}, {80, 24}, {110, 24},
                                      {140, 8}, {150, 8}, {160, 4}, {170, 4}};
        return list < 8 ? at(kYoung[list][0], kYoung[list][1]) : StageListPlan{0, 0};
    }
    const bool six = stage == 6;
    switch (list) {
        case 0:
            return at(0, 8);
        case 1:
            return at(10, 8);
        case 2:
            return at(20, 16);
        case 3:
            return at(40, 16);
        case 4:
            return at(60, 32);
        case 5:
            return at(100, 32);
        case 6:
            return at(140, 4);
        case 7:
            return at(150, 4);
        case 8:
            return six ? at(160, 8) : StageListPlan{0, 0};
        case 9:
            return six ? at(170, 8) : StageListPlan{0, 0};
        case 10:
            return at(180, six ? 22 : 6);
        case 11:
            return at(210, six ? 22 : 6);
        case 12:
            return at(240, 32);
        default:
            return at(280, 32);
    }
}

}  // namespace sim
