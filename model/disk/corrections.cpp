// Fixed corrections and defaults of fish types, foods and medicines.
#include "model/disk/corrections.h"

#include <algorithm>

#include "model/disk/codes.h"

namespace disk {

// The limits are milli-values, whereas the rate of change is a whole number and is only cast.
LiveRateTable read_live_rates(const FishTypeDisk& fish_type) {
    LiveRateTable table{};
    for (std::size_t row = 0; row < kLiveRowCount; ++row) {
        const LiveRateDisk& stored = fish_type.live_rates[row];
        table[row] = LiveRate{milli_to_real(stored.ideal.max), milli_to_real(stored.ideal.min),
                              milli_to_real(stored.live.max), milli_to_real(stored.live.min),
                              static_cast<i16>(stored.rateOfChange)};
    }
    return table;
}

namespace {

void set_row(LiveRate& row, double ideal_max, double ideal_min, double live_max, double live_min) {
    row.ideal_max = ideal_max;
    row.ideal_min = ideal_min;
    row.live_max = live_max;
    row.live_min = live_min;
}

}  // namespace

// Other species, and tables whose mineral row is already filled, are left alone. The correction
// sets the mineral ideal maximum to 1000, which is not below 999.0, so a second call finds nothing
// to do and returns false.
bool correct_old_live_rates(i16 species_id, LiveRateTable& table) {
    const bool corrected_species = species_id == 200 || species_id == 400 || species_id == 600 ||
                                   species_id == 800 || species_id == 1000 || species_id == 1200;
    if (!corrected_species || !(table[kLiveMineral].ideal_max < 999.0)) return false;

    set_row(table[kLiveMineral], 1000, 0, 1000, 0);
    // set_row covers the four limits only, so the rate needs its own assignment.
    table[kLiveMineral].rateOfChange = species_id == 400 ? 10 : 1000;
    switch (species_id) {
        case 1200:
            set_row(table[kLivePh], 7.0, 5.0, 9.0, 3.0);
            set_row(table[kLiveGh], 12, 4, 15, 0);
            break;
        case 1000:
        case 800:
        case 400:
            set_row(table[kLivePh], 7.5, 6.0, 9.5, 4.0);
            set_row(table[kLiveGh], 15, 4, 20, 0);
            break;
        case 600:
            set_row(table[kLivePh], 7.5, 5.5, 9.5, 3.5);
            set_row(table[kLiveGh], 12, 4, 15, 0);
            // These single assignments raise or lower one limit each; the rest of those rows stays
            // as stored.
            table[kLiveNitricAcid].live_max = 40;
            table[kLiveAmmonia].ideal_max = 2;
            table[kLiveAmmonia].live_max = 20;
            table[kLiveChlorine].live_max = 2;
            break;
        case 200:
            set_row(table[kLivePh], 7.5, 5.0, 9.5, 3.0);
            set_row(table[kLiveGh], 15, 4, 20, 0);
            set_row(table[kLiveCarbonDioxide], 65, 0, 70, 0);
            break;
    }
    return true;
}

// The correction works on the table in memory; the stored fish type is const and keeps its old
// rows.
LiveRateTable live_rate_table(const FishTypeDisk& fish_type) {
    LiveRateTable table = read_live_rates(fish_type);
    correct_old_live_rates(fish_type.startId, table);
    return table;
}

namespace {

// Food type codes every fish of some species eats, whatever its list says.
std::vector<i16> fixed_preferred_foods(i16 species_id) {
    switch (species_id) {
        case 400:
        case 1800:
            return {3, 9};
        case 800:
            return {4, 8};
        case 200:
        case 600:
        case 1000:
        case 1200:
        case 1400:
        case 1600:
        case 2000:
            return {9};
        default:
            return {};
    }
}

}  // namespace

// A missing list returns at once with no codes, not even the species' fixed ones. Codes are not
// checked for duplicates, so a stored 9 can be followed by a fixed 9.
PreferredFoods preferred_foods(i16 species_id, const std::optional<WordListDisk>& stored) {
    PreferredFoods result;
    if (!stored) {
        result.status = kCodeMissingPreferredFoods;
        return result;
    }
    for (i16 code : stored->values) {
        // Tested before adding, so exactly 32 stored codes are fine and the 33rd sets status 20,
        // with the first 32 kept.
        if (result.codes.size() == kPreferredFoodCapacity) {
            result.status = kCodeTooManyPreferredFoods;
            break;
        }
        result.codes.push_back(code);
    }
    for (i16 code : fixed_preferred_foods(species_id)) {
        // Running out of room here is no error. With 31 stored codes, species 400 gets its 3 but
        // not its 9, and the status stays 0.
        if (result.codes.size() == kPreferredFoodCapacity) break;
        result.codes.push_back(code);
    }
    return result;
}

// A list that is present but empty gives no sicknesses at all; the five default ids stand in only
// for a missing list.
std::vector<i16> susceptible_sicknesses(const std::optional<WordListDisk>& stored) {
    if (!stored) return {400, 401, 402, 403, 404};
    const std::size_t count = std::min(stored->values.size(), kSusceptibilityCapacity);
    return {stored->values.begin(), stored->values.begin() + static_cast<std::ptrdiff_t>(count)};
}

namespace {

constexpr double kFishWaterEffect = 0.0957;

// Sets three entries and leaves the others as they are: living fish take up oxygen and give off
// carbon dioxide, dead ones give off ammonia.
void set_default_effects(FishTypeExtra& extra) {
    extra.live_effect[kOxygen] = -kFishWaterEffect;
    extra.live_effect[kCarbonDioxide] = kFishWaterEffect;
    extra.dead_effect[kAmmonia] = kFishWaterEffect;
}

}  // namespace

// Without a stored record the built-in defaults apply and the function returns early, so the
// species fixes at the end reach only stored records. Species 400 thus moves with 70 percent by
// default but 40 when it has a record.
FishTypeExtra fish_type_extra(i16 species_id, const std::optional<FishTypeExtraDisk>& stored) {
    FishTypeExtra extra;
    if (!stored) {
        extra.move_percent = species_id == 400 ? 70 : 0;
        extra.floor_egg_width = 40;
        extra.floor_egg_height = 15;
        extra.spawn_egg_width = 40;
        extra.spawn_egg_height = 30;
        extra.min_clutch = 26;
        extra.max_clutch = 13;
        set_default_effects(extra);
        return extra;
    }
    extra.move_percent = stored->move_percent;
    extra.floor_egg_width = stored->floor_egg_width;
    extra.floor_egg_height = stored->floor_egg_height;
    extra.spawn_egg_width = stored->spawn_egg_width;
    extra.spawn_egg_height = stored->spawn_egg_height;
    extra.min_clutch = stored->min_clutch;
    extra.max_clutch = stored->max_clutch;
    extra.live_effect = milli_to_reals(stored->live_effect);
    extra.dead_effect = milli_to_reals(stored->dead_effect);
    if (species_id == 400) extra.move_percent = 40;
    if (species_id == 1800) extra.move_percent = 50;
    // Has to follow the copying of the stored effects, which would otherwise overwrite it. The
    // remaining stored effects of species 2000 are kept.
    if (species_id == 2000) set_default_effects(extra);
    return extra;
}

// The limits tell an old composition from a newer one: food 200 with protein 10 is left alone,
// with 11 all six values are replaced, not just the protein. Type code 8 is one of those that
// species 800 always eats.
void fix_food_record(FoodDisk& food, i16 food_id) {
    auto& c = food.composition;
    if (food_id == 200 && c[kFoodProtein] > 10) c = {10, 2, 1, 15, 13, 7};
    if (food_id == 300 && (c[kFoodProtein] > 15 || c[kFoodCalcium] > 3)) {
        c = {15, 3, 2, 10, 10, 12};
    }
    if (food_id == 1100) food.type_code = 8;
}

// The effect is overwritten and not added to, so applying this twice gives the same -50, and the
// drug's other effects stay as stored.
void fix_drug_resource(DrugDisk& drug, i16 drug_id) {
    if (drug_id == 1100 || drug_id == 1700) drug.effects[kOxygen] = Milli_Value{-50};
}

}  // namespace disk
