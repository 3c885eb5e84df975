// Reading the day thresholds of a species' clutch picture stages.
#include "simulation/breeding/egg_stages.h"

#include <algorithm>

#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace {

constexpr Res_Type kEggStagesType = Four_CC("EgTI");
constexpr u16 kSpecies10400 = 10400;

i16 word_at(const u8* p, u32 offset) {
    return static_cast<i16>(p[offset] | p[offset + 1] << 8);
}

}  // namespace

void Load_Egg_Types(Species_Record& species) {
    Mem_Handle h = nullptr;
    if (Load_Res_By_Id(&h, kEggStagesType, static_cast<i16>(species.id)) != 0) {
        if (species.id == kSpecies10400) {
            species.egg_stage_days = {3, 6};
            species.egg_stages = 2;
        }
        return;
    }
    const u32 size = Get_Handle_Size(h);
    const u8* data = *h;
    std::vector<i16> days;
    if (size >= 2) {
        const int stored = std::max<int>(0, word_at(data, 0));
        const int held = static_cast<int>((size - 2) / 2);
        const int n = std::min({stored, held, kMaxEggStages});
        for (int i = 0; i < n; ++i) days.push_back(word_at(data, 2 + 2 * i));
    }
    Release_Res(h);
    Get_Res_Error();
    species.egg_stages = static_cast<i16>(days.size());
    species.egg_stage_days = std::move(days);
}
