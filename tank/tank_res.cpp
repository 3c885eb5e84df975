// The tank-wide records of the open aquarium: between the records in memory and the aquarium
// file's resources (read and written by the file layer).
#include "tank/tank_res.h"

#include "model/disk/tank_records.h"
#include "model/files/tank_files.h"
#include "model/files/version_files.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "simulation/simulation_speed.h"
#include "tank/aquarium_state.h"
#include "toolbox/clock.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/errors.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Rect16;
using toolbox::Report_Error;

using model::Aquarium_Record;
using model::Filter_Record;
using model::Food_Timer_Record;
using model::Heater_Record;
using model::kSicknessSlots;
using model::Light_Record;
using model::Sickness_Slot;
using model::Water_Record;
using model::World;
using model::world;
using toolbox::Load_Picture_List;
using toolbox::Point16;

namespace tank {

namespace {

// Both conversions fill the rectangle by position, so the order top, left, bottom, right must
// match the two structs.
Rect16 rect_of(const disk::Rect16Disk& r) {
    return Rect16{r.top, r.left, r.bottom, r.right};
}
disk::Rect16Disk disk_rect_of(const Rect16& r) {
    return {r.top, r.left, r.bottom, r.right};
}

// Write_Aquarium_Res and Add_Aquarium_Res both build their data here, so a changed and a newly
// added record have the same form.
disk::AquaDisk aqua_of(const Aquarium_Record& r) {
    disk::AquaDisk d;
    d.clock = r.clock;
    d.tank = disk_rect_of(r.tank_rect);
    d.second = disk_rect_of(r.second_rect);
    d.speed = disk::real_to_milli(r.speed);
    return d;
}

disk::WaterDisk water_of(const Water_Record& r) {
    disk::WaterDisk d;
    d.volume = disk::real_to_milli(r.volume);
    d.temperature = disk::real_to_milli(r.temperature);
    d.ph = disk::real_to_milli(r.ph);
    d.gh = disk::real_to_milli(r.gh);
    // The amounts are placed by position, and Read_Water_Res takes them out by the disk::k...
    // indices. The order here must therefore follow those indices: swapping two entries would
    // store one substance as another without any error.
    d.amounts = disk::reals_to_milli(std::array<double, disk::kAmountCount>{
        r.oxygen, r.carbon_dioxide, r.nitric_acid, r.ammonia, r.chlorine, r.calcium, r.magnesium,
        r.protein, r.carbohydrate, r.fat, r.vitamin});
    return d;
}

// The record's changed mark is not part of the stored data; Read_Food_Timer_Res sets it to 0
// itself.
disk::FoodTimerDisk food_timer_of(const Food_Timer_Record& r) {
    disk::FoodTimerDisk d;
    d.on = disk::flag_to_bool_word(r.on);
    d.next_feeding = r.next_feeding;
    d.interval = r.interval;
    return d;
}

disk::LightDisk light_of(const Light_Record& r) {
    disk::LightDisk d;
    d.lamp_on = disk::flag_to_bool_word(r.lamp_on);
    d.switch_stamp = r.switch_stamp;
    d.word = r.word;
    d.timer_on = disk::flag_to_bool_word(r.timer_on);
    // The hours and the speed are signed in memory and unsigned on disk. The casts keep the bits,
    // so -1 is stored as 65535 and light_from turns it back into -1.
    d.lit_hours = static_cast<u16>(r.lit_hours);
    d.dark_hours = static_cast<u16>(r.dark_hours);
    d.timer_phase = disk::flag_to_bool_word(r.timer_phase);
    d.next_switch = r.next_switch;
    d.speed_tenths = static_cast<u16>(r.speed_tenths);
    return d;
}
// The reverse of light_of, field by field: a field added to one must be added to the other. The
// changed mark is left to the caller.
void light_from(const disk::LightDisk& d, Light_Record& r) {
    r.lamp_on = disk::bool_word_to_flag(d.lamp_on);
    r.switch_stamp = d.switch_stamp;
    r.word = d.word;
    r.timer_on = disk::bool_word_to_flag(d.timer_on);
    r.lit_hours = static_cast<i16>(d.lit_hours);
    r.dark_hours = static_cast<i16>(d.dark_hours);
    r.timer_phase = disk::bool_word_to_flag(d.timer_phase);
    r.next_switch = d.next_switch;
    r.speed_tenths = static_cast<i16>(d.speed_tenths);
}

}  // namespace

i16 Read_Aquarium_Res(Aquarium_Record& record) {
    disk::AquaDisk d;
    // The file layer gets a callback for its questions, so it can put them to the user through
    // Report_Error and act on the answer. The record is filled only after a result of 0.
    const i16 e = files::Read_Aquarium_Res(
        Aquarium_File(), Get_Current_Seconds(),
        [](i16 question, i16 code) { return Report_Error(question, code, 0); }, d);
    if (e != 0) return e;
    record.clock = d.clock;
    record.tank_rect = rect_of(d.tank);
    record.second_rect = rect_of(d.second);
    // The speed is put in range on the way in only; aqua_of stores what the record holds.
    record.speed = sim::Stored_Speed_In_Range(disk::milli_to_real(d.speed));
    return 0;
}

i16 Read_Water_Res(Water_Record& record) {
    disk::WaterDisk d;
    // Reading goes into a local disk record first, so a failure leaves the water in memory as it
    // was.
    if (i16 e = files::Read_Water_Res(Aquarium_File(), d); e != 0) return e;
    record.volume = disk::milli_to_real(d.volume);
    record.temperature = disk::milli_to_real(d.temperature);
    record.ph = disk::milli_to_real(d.ph);
    record.gh = disk::milli_to_real(d.gh);
    // Named indices are used here, while water_of fills the same array by position.
    const auto a = disk::milli_to_reals(d.amounts);
    record.oxygen = a[disk::kOxygen];
    record.carbon_dioxide = a[disk::kCarbonDioxide];
    record.nitric_acid = a[disk::kNitricAcid];
    record.ammonia = a[disk::kAmmonia];
    record.chlorine = a[disk::kChlorine];
    record.calcium = a[disk::kCalcium];
    record.magnesium = a[disk::kMagnesium];
    record.protein = a[disk::kProtein];
    record.carbohydrate = a[disk::kCarbohydrate];
    record.fat = a[disk::kFat];
    record.vitamin = a[disk::kVitamin];
    return 0;
}

i16 Read_Food_Timer_Res(Food_Timer_Record& record) {
    disk::FoodTimerDisk d;
    // The record is asked for by its id, with a null name and index 0. The heater and filter
    // readers do the same.
    const i16 e = files::Read_Food_Timer_Res(Aquarium_File(), disk::kTankRecordId, nullptr, 0, d);
    if (e != 0) return e;
    record.on = disk::bool_word_to_flag(d.on);
    record.next_feeding = d.next_feeding;
    record.interval = d.interval;
    // Memory and file agree at this point, so the record starts as unchanged.
    record.changed = 0;
    return 0;
}

i16 Read_Heater_Res(Heater_Record& record) {
    disk::HeaterDisk d;
    const i16 e = files::Read_Heater_Res(Aquarium_File(), disk::kTankRecordId, nullptr, 0, d);
    if (e != 0) return e;
    // Power and both limits come from the file but are not written back by Write_Heater_Res, which
    // takes only the setting.
    record.power = d.power;
    record.maximum = disk::milli_to_real(d.maximum);
    record.minimum = disk::milli_to_real(d.minimum);
    record.setting = disk::milli_to_real(d.setting);
    record.changed = 0;
    return 0;
}

// The record and the filter's pictures ('BAPC' from its first picture on).
i16 Read_Filter_Res(Filter_Record& record) {
    disk::FilterDisk d;
    const i16 e = files::Read_Filter_Res(Aquarium_File(), disk::kTankRecordId, nullptr, 0, d);
    if (e != 0) return e;
    record.dirtiness = disk::milli_to_real(d.dirtiness);
    record.strength = static_cast<i16>(d.strength);
    record.point = Point16{d.point[0], d.point[1]};
    // The vertical coordinate comes first, as in Point16; swapping the two would mirror the
    // position.
    record.position = Point16{d.position_v, d.position_h};
    record.changed = 0;
    // The pictures come last, when the record is already filled and marked unchanged. A failure
    // here therefore leaves the new values in place, unlike a failed record read, which changes
    // nothing. An empty list becomes kCodeNoFilterPicture; other codes, 0 included, pass through.
    const i16 pictures =
        Load_Picture_List(static_cast<i16>(d.first_picture), static_cast<i16>(d.picture_count),
                          Four_CC("BAPC"), &record.pictures);
    return pictures == toolbox::kMsgEmptyPictureList ? kCodeNoFilterPicture : pictures;
}

i16 Read_Light_Res(Light_Record& record) {
    disk::LightDisk d;
    const i16 e =
        files::Read_Light_Res(Aquarium_File(), Get_Current_Seconds(), world().aquarium.speed, d);
    if (e != 0) return e;
    light_from(d, record);
    record.changed = 0;
    return 0;
}

// The Write functions go to the open aquarium's file and leave the record's changed mark alone,
// since they take it as const; clearing it is up to the caller.
i16 Write_Aquarium_Res(const Aquarium_Record& record) {
    return files::Write_Aquarium_Res(Aquarium_File(), aqua_of(record));
}
i16 Write_Water_Res(const Water_Record& record) {
    return files::Write_Water_Res(Aquarium_File(), water_of(record));
}
i16 Write_Food_Timer_Res(const Food_Timer_Record& record) {
    return files::Write_Food_Timer_Res(Aquarium_File(), food_timer_of(record));
}

i16 Write_Heater_Res(const Heater_Record& record) {
    disk::HeaterDisk d;
    // Only the setting is filled in. A change to power, maximum or minimum in memory does not
    // reach the file this way.
    d.setting = disk::real_to_milli(record.setting);
    return files::Write_Heater_Res(Aquarium_File(), d);
}

i16 Write_Filter_Res(const Filter_Record& record) {
    disk::FilterDisk d;
    // As with the heater, one value is taken from memory: strength, positions and picture numbers
    // are read but not handed over.
    d.dirtiness = disk::real_to_milli(record.dirtiness);
    return files::Write_Filter_Res(Aquarium_File(), d);
}

i16 Write_Light_Res(const Light_Record& record) {
    return files::Write_Light_Res(Aquarium_File(), light_of(record));
}

i16 Add_Aquarium_Res(const Aquarium_Record& record, i16 file) {
    // files::Add_Aquarium_Res takes no file, so the target is chosen by making it current for the
    // call. This also allows a file other than the open aquarium, such as one being built.
    CurrentResFile current(file);
    return files::Add_Aquarium_Res(aqua_of(record));
}

i16 Add_Water_Res(const Water_Record& record, i16 file) {
    CurrentResFile current(file);
    return files::Add_Water_Res(water_of(record));
}

// When all slots are taken, the sickness is skipped and the result is still 0, so a full table
// does not count as a failure.
i16 Load_Sickness(i16 id) {
    World& w = world();
    if (w.sickness_count >= kSicknessSlots) return 0;
    disk::SicknessDisk d;
    if (i16 e = files::Read_Sickness_Res(id, d); e != 0) return e;
    // The slot is taken only after a successful read, so a failure uses none: with a count of 2, a
    // good read fills index 2 and makes the count 3. Ids are not compared, so loading the same id
    // twice fills two slots.
    Sickness_Slot& slot = w.sicknesses[w.sickness_count++];
    slot.id = static_cast<u16>(id);
    slot.byte = d.byte;
    slot.rate = d.rate;
    slot.percent = d.percent;
    slot.spread_chance = d.spread_chance;
    return 0;
}

}  // namespace tank
