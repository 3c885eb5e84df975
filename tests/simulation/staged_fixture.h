// The staged species' tests: a tank with species 3400 bound to the built frame files.
#pragma once

#include <string>

#include "model/world.h"
#include "simulation/staged/stage_frames.h"
#include "tests/simulation/sim_fixture.h"
#include "toolbox/random.h"
#include "toolbox/res/res_file.h"

namespace stagedtest {

using namespace model;
using namespace sim;
using namespace toolbox;

constexpr u32 kDay = 1440;

class Staged : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        Init_Res_Manager();
        Bind_Staged_Fish(std::string(LUMARIND_PATTERN_DIR) + "/");  // the built frame files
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
