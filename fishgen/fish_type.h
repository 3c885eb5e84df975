// The species a generation run works on: what it loads of the fish-type file, and the copy of
// the species' resources into the new fish file.
#pragma once

#include <array>
#include <string>

#include "toolbox/types.h"

namespace fishgen {

// A trait range of the fish-type file ('FTRg': five pairs, maximum first).
struct Trait_Range {
    i16 maximum = 0;
    i16 minimum = 0;
};
constexpr std::size_t kTraitPairCount = 5;
constexpr i16 kMaxNames = 100;

// The generation state of one run: loaded by Init_Generate_Globals, read while fish are made.
struct Generate_State {
    i16 species_id = 0;
    std::string species_name;  // the name of the species' 'FsTI'
    i16 unhealthy_value = 0;   // `unhealthyValRes`
    u32 adult_start = 0;       // minutes
    u32 life_span = 0;         // minutes
    std::string birth_place;   // the text of 'STR ' species id
    std::array<Trait_Range, kTraitPairCount> traits{};
    i16 male_count = 0;    // names in 'STR#' species id
    i16 female_count = 0;  // names in 'STR#' species id + 1
    std::array<u8, kMaxNames> male_used{};
    std::array<u8, kMaxNames> female_used{};
};

// Loads the state from the current resource file (and, for lookups by id, the files opened
// before it): 0, 3 for a missing 'FsTI', 'STR ', 'FTRg' or name list (24 for an id below 128),
// another mapped resource error, or kUnusableTypeData for records too short to hold their fields
// and name lists of no or more than 100 names.
i16 Init_Generate_Globals(Generate_State& state);

// Copies the species' resources of `species_id` from the fish-type file into the fish file, with
// the egg resources when `count` is 21 and the extra objects of the special species: 0, or the
// first failure's code.
i16 Copy_Fish_Type_Resources(i16 species_id, i16 type_file, i16 fish_file, i16 count);

}  // namespace fishgen
