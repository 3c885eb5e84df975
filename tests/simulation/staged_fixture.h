// The staged species' tests: a tank with species 3400 bound to the built frame files.
#pragma once

#include <string>

#include "model/item_removal.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_frames.h"
#include "tests/simulation/sim_fixture.h"
#include "toolbox/random.h"
#include "toolbox/res/res_file.h"

namespace stagedtest {

using namespace model;
using namespace sim;
using namespace toolbox;

constexpr u32 kDay = 1440;

// A fish leaves the tank as the tank's removal takes it: its sprite, its record, and the scene's
// and the staged relations' indexes of the fish after it.
struct StagedRemoval : BreedingServices {
    static OsErr remove(i16 f) {
        Remove_Sprite_At(Find_Fish_Sprite(f));
        world().fish.remove(f);
        Renumber_Scene_Objects(kSceneFish, f);
        Renumber_Fish_Relations(f);
        return 0;
    }
    OsErr delete_fish(i16 f) override { return remove(f); }
};

class Staged : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        Init_Res_Manager();
        Bind_Staged_Fish(std::string(LUMARIND_PATTERN_DIR) + "/");  // the built frame files
        // No catches of an earlier test: the engine resets the world after binding.
        world().part(WorldPartSlot::kEatenSlots)->reset();
        staged = add_species(3400);
        world().species[staged].breed.livingChance = 50;
    }
    void TearDown() override {
        Unbind_Staged_Fish();
        SimTank::TearDown();
        Close_Res_Manager();
    }
    i16 add_staged(u32 age, u8 sex = 'M') {
        const i16 f = add_fish(staged);
        fish(f).age = age;
        fish(f).sex = sex;
        return f;
    }
    i16 staged = -1;
};

}  // namespace stagedtest
