// The fish record the tests start from: a living adult in good health.
#pragma once

#include "model/fish_records.h"

namespace test_support {

// An adult of `species_index` at health 80 of 100 (dying below 10), of middling vigour, power
// and courage; each test sets what its case turns on.
inline model::Fish_Record healthy_adult_fish(i16 species_index) {
    model::Fish_Record f;
    f.species = species_index;
    f.life_stage = 3;
    f.condition.health = 80;
    f.condition.death_limit = 10;
    f.condition.health_max = 100;
    f.condition.vigour = 50;
    f.condition.power = 50;
    f.condition.courage = 50;
    return f;
}

}  // namespace test_support
