// Setters of the tank-wide records and of foods, medicines, plants and accessories.
#include "model/tank_setters.h"

#include <cmath>

#include "model/notices.h"
#include "toolbox/clock.h"

using toolbox::Elapsed_Sim_Minutes;
using toolbox::OsErr;

namespace model {

namespace {

// Writes the tank-wide records and the food, drug, plant and accessory entries, holding many of
// the values within limits. Water setters post a notice with the codes of what changed, while
// heater, filter, light, feeder, food and drug setters raise the record's `changed` flag. The
// aquarium and position setters only store. The food and drug amount setters edit a copy and pass
// it to the whole-record setter. Table indexes are not checked here, so the caller must pass one
// in use.
double hold(double value, double low, double high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// The upper limit scales with the current volume: at 50 litres and 10 per litre, an amount of 700
// is stored as 500. Set the volume first, since a volume of 0 holds every amount at 0. Returns the
// value actually stored.
double set_water_amount(double Water_Record::*field, double value, double limit_per_litre,
                        const char* code) {
    Water_Record& water = world().water;
    water.*field = hold(value, 0.0, limit_per_litre * water.volume);
    Post_Water_Changed(code);
    return water.*field;
}

// The table holds amounts as 16-bit values; anything above 32767 is held there.
i16 hold_amount(int amount) {
    return static_cast<i16>(amount < 0 ? 0 : amount > 32767 ? 32767 : amount);
}

// Measures the minutes since the last stamp before moving the stamp to the present clock, so the
// next call counts from here. Storing through Set_Light_Record also raises the `changed` flag.
u32 restamp_light() {
    Light_Record light = world().light;
    const u32 clock = world().aquarium.clock;
    const u32 minutes = Elapsed_Sim_Minutes(light.switch_stamp, clock);
    light.switch_stamp = clock;
    Set_Light_Record(light);
    return minutes;
}

}  // namespace

double Set_Water_PH(double ph) {
    // Fixed limits that do not depend on the volume: 9.6 is stored and returned as 9.0.
    world().water.ph = hold(ph, 5.0, 9.0);
    Post_Water_Changed("603");
    return world().water.ph;
}

double Set_Water_Nitric_Acid(double amount) {
    return set_water_amount(&Water_Record::nitric_acid, amount, 100.0, "607");
}
double Set_Water_Ammonia(double amount) {
    return set_water_amount(&Water_Record::ammonia, amount, 10.0, "608");
}
double Set_Water_Chlorine(double amount) {
    return set_water_amount(&Water_Record::chlorine, amount, 20.0, "609");
}
double Set_Water_Protein(double amount) {
    return set_water_amount(&Water_Record::protein, amount, 100.0, "612");
}
double Set_Water_Carbohydrate(double amount) {
    return set_water_amount(&Water_Record::carbohydrate, amount, 100.0, "613");
}
double Set_Water_Fat(double amount) {
    return set_water_amount(&Water_Record::fat, amount, 100.0, "614");
}
double Set_Water_Vitamins(double amount) {
    return set_water_amount(&Water_Record::vitamin, amount, 100.0, "615");
}

// Stores the record as given, without the limits of the single setters, and names all fifteen
// codes in one notice.
void Set_Water_Record(const Water_Record& record) {
    world().water = record;
    Post_Water_Changed("601|602|603|604|605|606|607|608|609|610|611|612|613|614|615");
}

OsErr Store_Heater_Setting(double setting) {
    Heater_Record& heater = world().heater;
    // The limits come from the heater record itself and must be in place first: after a reset both
    // are 0, so any setting becomes 0.
    heater.setting = hold(setting, heater.minimum, heater.maximum);
    heater.changed = 1;
    return 0;
}

i32 Set_Filter_Dirtiness(double dirtiness) {
    Filter_Record& filter = world().filter;
    filter.dirtiness = hold(dirtiness, 0.0, 100.0);
    filter.changed = 1;
    // The record keeps the fraction but the caller gets whole percent: 99.7 is returned as 99.
    return static_cast<i32>(filter.dirtiness);
}

u32 Switch_Light(u8& lamp) {
    Light_Record& light = world().light;
    // `lamp` carries the new state in and the old one out: asking for 0 while the lamp is at 1
    // stores 0 and hands back 1. The restamp runs even without a change, and its minutes belong to
    // the state before the switch.
    if (lamp != light.lamp_on) std::swap(lamp, light.lamp_on);
    return restamp_light();
}

u32 Take_Light_Elapsed() {
    return restamp_light();
}

OsErr Set_Light_Record(const Light_Record& record) {
    world().light = record;
    // Set after the copy, which would otherwise bring in the caller's own flag.
    world().light.changed = 1;
    return 0;
}

void Set_Food_Timer(u8 on, u32 next_feeding, u32 interval) {
    // The values follow the field order of Food_Timer_Record; the final 1 is `changed`.
    world().food_timer = Food_Timer_Record{on, next_feeding, interval, 1};
}

// Leaves `on` as it is, so new times neither start nor stop the feeder.
void Set_Food_Timer_Times(u32 next_feeding, u32 interval) {
    Food_Timer_Record& timer = world().food_timer;
    timer.next_feeding = next_feeding;
    timer.interval = interval;
    timer.changed = 1;
}

void Stop_Food_Timer() {
    world().food_timer.on = 0;
    world().food_timer.changed = 1;
}

void Set_Aquarium_Record(const Aquarium_Record& record) {
    // The clock is part of the record, so storing an old copy would turn simulated time back.
    world().aquarium = record;
}

// Takes the record by value, so the limit and the flag do not show in the caller's copy.
i16 Set_Food_Record(i16 food, Food_Record record) {
    record.stock = hold_amount(record.stock);
    record.changed = 1;
    world().foods[food] = record;
    return food;
}

void Set_Food_Amount(i16 food, u16 amount) {
    Food_Record record = world().foods[food];
    // The amount widens to int on the way in, so 40000 is held at 32767 instead of turning
    // negative.
    record.stock = hold_amount(amount);
    Set_Food_Record(food, record);
}

i16 Set_Drug_Record(i16 drug, Drug_Record record) {
    // Stock and dose are limited separately, each to 0..32767.
    record.stock = hold_amount(record.stock);
    record.dose = hold_amount(record.dose);
    record.changed = 1;
    world().drugs[drug] = record;
    return drug;
}

void Set_Drug_Amount(i16 drug, u16 amount) {
    Drug_Record record = world().drugs[drug];
    record.stock = hold_amount(amount);
    Set_Drug_Record(drug, record);
}

void Set_Plant_Position(i16 plant, u16 horizontal, u16 vertical, u16 depth) {
    Plant_Record& record = world().plants[plant];
    // The conversion keeps the 16 bits, so 0xFFFF is stored as -1. Only the plant record changes
    // here; its scene object is not moved.
    record.horizontal = static_cast<i16>(horizontal);
    record.vertical = static_cast<i16>(vertical);
    record.depth = static_cast<i16>(depth);
}

void Set_Accessory_Position(i16 accessory, u16 horizontal, u16 vertical, u16 depth) {
    Accessory_Record& record = world().accessories[accessory];
    record.horizontal = static_cast<i16>(horizontal);
    record.vertical = static_cast<i16>(vertical);
    record.depth = static_cast<i16>(depth);
}

}  // namespace model
