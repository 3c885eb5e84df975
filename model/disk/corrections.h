// Fixed corrections and defaults applied when fish types, foods and medicines are read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "model/disk/item_records.h"
#include "toolbox/types.h"

namespace disk {

// A tolerance row as memory holds it.
struct LiveRate {
    double ideal_max = 0;
    double ideal_min = 0;
    double live_max = 0;
    double live_min = 0;
    i16 rateOfChange = 0;
    friend bool operator==(const LiveRate&, const LiveRate&) = default;
};
using LiveRateTable = std::array<LiveRate, kLiveRowCount>;

// The stored rows as reals, without corrections.
LiveRateTable read_live_rates(const FishTypeDisk& fish_type);

// Fills the rows that fish types of species 200, 400 .. 1200 written before the mineral row was
// kept lack (mineral ideal maximum below 999.0). True when the table was corrected.
bool correct_old_live_rates(i16 species_id, LiveRateTable& table);

// The rows of a stored fish type as loaded: read, then corrected for its species (`startId`).
LiveRateTable live_rate_table(const FishTypeDisk& fish_type);

constexpr std::size_t kPreferredFoodCapacity = 32;

struct PreferredFoods {
    std::vector<i16> codes;  // at most 32
    i16 status = 0;          // 0, 19 without 'PrF#', 20 with more than 32 codes
};

// A species' preferred foods: the stored codes in order, then the codes its species always eats,
// while the list has room. The species fails to load on a non-zero status.
PreferredFoods preferred_foods(i16 species_id, const std::optional<WordListDisk>& stored);

constexpr std::size_t kSusceptibilityCapacity = 8;

// The sicknesses a species can catch: the stored ids, at most the first 8 (the species record has
// room for no more); without 'SuS#' the five ids 400..404.
std::vector<i16> susceptible_sicknesses(const std::optional<WordListDisk>& stored);

// A species' further values as memory holds them.
struct FishTypeExtra {
    i16 move_percent = 0;
    i16 floor_egg_width = 0;
    i16 floor_egg_height = 0;
    i16 spawn_egg_width = 0;
    i16 spawn_egg_height = 0;
    i16 min_clutch = 0;
    i16 max_clutch = 0;
    std::array<double, kAmountCount> live_effect{};
    std::array<double, kAmountCount> dead_effect{};
    friend bool operator==(const FishTypeExtra&, const FishTypeExtra&) = default;
};

// The stored 'FsT2' with the fixed values of species 400, 1800 and 2000, or the defaults when the
// species has none.
FishTypeExtra fish_type_extra(i16 species_id, const std::optional<FishTypeExtraDisk>& stored);

// The corrections of foods 200, 300 (compositions of old files) and 1100 (type code 8), applied
// after a food is read.
void fix_food_record(FoodDisk& food, i16 food_id);

// Medicines 1100 and 1700 lower oxygen by 0.050; applied to the stored record before it is read.
void fix_drug_resource(DrugDisk& drug, i16 drug_id);

}  // namespace disk
