// Moving the tank-wide records between the aquarium file and the records in memory.
#include "model/aquarium_file/tank_res.h"

#include <span>

#include "model/aquarium_file/aquarium_state.h"
#include "model/disk/codes.h"
#include "model/disk/tank_records.h"
#include "model/world.h"
#include "toolbox/clock.h"
#include "toolbox/errors.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace {

using disk::kTankRecordId;

// The span points straight at the handle's block as it lies now, so writing through it changes the
// resource in memory. It must not outlive the handle or a move of the block, which is why callers
// make a fresh one for each use.
std::span<u8> bytes_of(Mem_Handle h) {
    return {*h, Get_Handle_Size(h)};
}

// The tank record `D` of the aquarium file, loaded through the open-file chain. On success the
// caller owns `h` and releases it.
template <class D>
i16 load_tank_res(Mem_Handle& h, std::optional<D>& out) {
    // Cleared first so that a failed load leaves the caller with no stale handle.
    h = nullptr;
    const i16 load = Load_Res_By_Id(&h, D::kType, kTankRecordId);
    if (load != 0) return load;
    // The open-file chain can find the same type and id in another open file. Such a record is
    // released and refused with code 66 instead of being taken for the tank's own.
    if (disk::home_file_status(Get_Res_Home_File(h), Aquarium_File()) != 0) {
        Release_Res(h);
        return disk::kCodeNotAquariumFile;
    }
    // An empty result means that the bytes did not unpack as a `D`. The handle is released on that
    // path too, so on a non-zero status the caller has nothing to release.
    out = disk::unpack<D>(bytes_of(h));
    if (!out) {
        Release_Res(h);
        return kCodeRecordMissing;
    }
    return 0;
}

// For readers that need only the unpacked values. The handle is released here only after success,
// because load_tank_res has already dealt with it on its failure paths and a second release would
// hit a handle no longer owned.
template <class D>
i16 read_tank_res(std::optional<D>& out) {
    Mem_Handle h = nullptr;
    const i16 e = load_tank_res(h, out);
    if (e == 0) Release_Res(h);
    return e;
}

// Stores `record` into the aquarium file's own resource (the fields the layout keeps stay as
// they are), marks it changed and writes it. A template of another file is never written: a
// record that the aquarium file lacks counts as missing.
template <class D>
i16 write_tank_res(const D& record) {
    Mem_Handle h = nullptr;
    const i16 load = Load_Res_By_Id(&h, D::kType, kTankRecordId);
    if (load != 0) return load;
    // The home file is compared before write_back runs, and the short circuit matters: write_back
    // changes the loaded bytes in place, so a record of another file has to be turned away before
    // it is touched.
    if (Get_Res_Home_File(h) != Aquarium_File() || !disk::write_back(record, bytes_of(h))) {
        Release_Res(h);
        return kCodeRecordMissing;
    }
    const i16 code = Mark_And_Write_Res(h);
    Release_Res(h);
    return code;
}

// Creates the record where write_tank_res needs one to exist already. The packed bytes go into a
// new handle of exactly their size, and the resource is added to the `file` passed in, which need
// not be the open aquarium. A failed allocation returns the mapped memory error and adds nothing.
template <class D>
i16 add_tank_res(const D& record, i16 file) {
    const auto bytes = disk::pack(record);
    Mem_Handle h = New_Handle(static_cast<i32>(bytes.size()));
    if (h == nullptr) return Map_Os_Error(Get_Mem_Error());
    std::copy(bytes.begin(), bytes.end(), *h);
    const u8 empty_name[1] = {0};
    return Add_Res_To_File(h, D::kType, kTankRecordId, empty_name, file);
}

Rect16 rect_of(const disk::Rect16Disk& r) {
    return Rect16{r.top, r.left, r.bottom, r.right};
}
disk::Rect16Disk disk_rect_of(const Rect16& r) {
    return {r.top, r.left, r.bottom, r.right};
}

// The clock and rectangles are carried over as they are, while the speed becomes a milli-value, so
// 1.5 is stored as 1500.
disk::AquaDisk aqua_of(const Aquarium_Record& r) {
    disk::AquaDisk d;
    d.clock = r.clock;
    d.tank = disk_rect_of(r.tank_rect);
    d.second = disk_rect_of(r.second_rect);
    d.speed = disk::real_to_milli(r.speed);
    return d;
}

// The amounts are stored by position. Read_Water_Res picks them out again by kOxygen,
// kCarbonDioxide and so on, so the order of this list must agree with those indexes or substances
// would change places between saving and loading.
disk::WaterDisk water_of(const Water_Record& r) {
    disk::WaterDisk d;
    d.volume = disk::real_to_milli(r.volume);
    d.temperature = disk::real_to_milli(r.temperature);
    d.ph = disk::real_to_milli(r.ph);
    d.gh = disk::real_to_milli(r.gh);
    d.amounts = disk::reals_to_milli(std::array<double, disk::kAmountCount>{
        r.oxygen, r.carbon_dioxide, r.nitric_acid, r.ammonia, r.chlorine, r.calcium, r.magnesium,
        r.protein, r.carbohydrate, r.fat, r.vitamin});
    return d;
}

// The `changed` flag exists only in memory and has no place in the stored record.
disk::FoodTimerDisk food_timer_of(const Food_Timer_Record& r) {
    disk::FoodTimerDisk d;
    d.on = disk::flag_to_bool_word(r.on);
    d.next_feeding = r.next_feeding;
    d.interval = r.interval;
    return d;
}

// The hours and the speed are signed in memory and unsigned on disk. Read_Light_Res casts them
// back, so even a negative value survives the round trip: -1 is stored as 65535 and read as -1.
disk::LightDisk light_of(const Light_Record& r) {
    disk::LightDisk d;
    d.lamp_on = disk::flag_to_bool_word(r.lamp_on);
    d.switch_stamp = r.switch_stamp;
    d.word = r.word;
    d.timer_on = disk::flag_to_bool_word(r.timer_on);
    d.lit_hours = static_cast<u16>(r.lit_hours);
    d.dark_hours = static_cast<u16>(r.dark_hours);
    d.timer_phase = disk::flag_to_bool_word(r.timer_phase);
    d.next_switch = r.next_switch;
    d.speed_tenths = static_cast<u16>(r.speed_tenths);
    return d;
}

}  // namespace

// Unlike the other readers this one also writes. The clock check may change the unpacked clock, so
// the handle is kept after unpacking and the bytes are packed back and written to the file. That
// is why it uses load_tank_res and releases the handle itself on each later path.
i16 Read_Aquarium_Res(Aquarium_Record& record) {
    Mem_Handle h = nullptr;
    std::optional<disk::AquaDisk> aqua;
    const i16 e = load_tank_res(h, aqua);
    if (e != 0) return e;
    const i16 check = disk::check_aqua_clock(
        *aqua, Get_Current_Seconds(), [](i16 q, i16 code) { return Report_Error(q, code, 0); });
    // A refused clock ends the load before the resource or `record` has been changed.
    if (check != 0) {
        Release_Res(h);
        return check;
    }
    // The clock may have been set to now: the resource holds what the record holds.
    disk::pack_into(*aqua, bytes_of(h));
    record.clock = aqua->clock;
    record.tank_rect = rect_of(aqua->tank);
    record.second_rect = rect_of(aqua->second);
    record.speed = disk::milli_to_real(aqua->speed);
    // `record` is already filled at this point, so a failed write returns its code although the
    // values in memory are the new ones.
    const i16 code = Mark_And_Write_Res(h);
    Release_Res(h);
    return code;
}

// The values are unpacked in full before the first assignment, so a failure leaves `record` as it
// was. A stored temperature of 25500 becomes 25.5.
i16 Read_Water_Res(Water_Record& record) {
    std::optional<disk::WaterDisk> d;
    const i16 e = read_tank_res(d);
    if (e != 0) return e;
    record.volume = disk::milli_to_real(d->volume);
    record.temperature = disk::milli_to_real(d->temperature);
    record.ph = disk::milli_to_real(d->ph);
    record.gh = disk::milli_to_real(d->gh);
    const auto a = disk::milli_to_reals(d->amounts);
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
    std::optional<disk::FoodTimerDisk> d;
    const i16 e = read_tank_res(d);
    if (e != 0) return e;
    record.on = disk::bool_word_to_flag(d->on);
    record.next_feeding = d->next_feeding;
    record.interval = d->interval;
    // Memory and file agree right after loading, so nothing is waiting to be written.
    record.changed = 0;
    return 0;
}

// The power is a plain number; the limits and the setting are milli-values. Write_Heater_Res fills
// in the setting alone.
i16 Read_Heater_Res(Heater_Record& record) {
    std::optional<disk::HeaterDisk> d;
    const i16 e = read_tank_res(d);
    if (e != 0) return e;
    record.power = d->power;
    record.maximum = disk::milli_to_real(d->maximum);
    record.minimum = disk::milli_to_real(d->minimum);
    record.setting = disk::milli_to_real(d->setting);
    record.changed = 0;
    return 0;
}

// The filter's pictures belong to the tank picture; they are loaded with it.
i16 Read_Filter_Res(Filter_Record& record) {
    std::optional<disk::FilterDisk> d;
    const i16 e = read_tank_res(d);
    if (e != 0) return e;
    record.dirtiness = disk::milli_to_real(d->dirtiness);
    record.strength = static_cast<i16>(d->strength);
    // Both points are built with the vertical coordinate first, as Point16 orders its members.
    record.point = Point16{d->point[0], d->point[1]};
    record.position = Point16{d->position_v, d->position_h};
    record.changed = 0;
    return 0;
}

// Looks in the current resource file alone instead of the whole chain, so there is no home file to
// compare. The aquarium file must therefore be the current one when this is called.
i16 Read_Light_Res(Light_Record& record) {
    Mem_Handle h = nullptr;
    const i16 load = Load_Cur_File_Res_By_Id(&h, disk::LightDisk::kType, kTankRecordId);
    if (load != 0) return load;
    const auto d = disk::unpack<disk::LightDisk>(bytes_of(h));
    // `d` holds its own copy of the values, so the handle can go before the result is tested, and
    // one release serves both outcomes.
    Release_Res(h);
    if (!d) return kCodeRecordMissing;
    record.lamp_on = disk::bool_word_to_flag(d->lamp_on);
    record.switch_stamp = d->switch_stamp;
    record.word = d->word;
    record.timer_on = disk::bool_word_to_flag(d->timer_on);
    record.lit_hours = static_cast<i16>(d->lit_hours);
    record.dark_hours = static_cast<i16>(d->dark_hours);
    record.timer_phase = disk::bool_word_to_flag(d->timer_phase);
    record.next_switch = d->next_switch;
    record.speed_tenths = static_cast<i16>(d->speed_tenths);
    record.changed = 0;
    return 0;
}

i16 Write_Aquarium_Res(const Aquarium_Record& record) {
    return write_tank_res(aqua_of(record));
}
i16 Write_Water_Res(const Water_Record& record) {
    return write_tank_res(water_of(record));
}
// The record is const, so its `changed` flag stays set; clearing it after a 0 is left to the
// caller.
i16 Write_Food_Timer_Res(const Food_Timer_Record& record) {
    return write_tank_res(food_timer_of(record));
}

// The power and the limits in `d` keep their defaults. This is right only as long as the heater
// layout's write_back leaves those fields as the file has them.
i16 Write_Heater_Res(const Heater_Record& record) {
    disk::HeaterDisk d;
    d.setting = disk::real_to_milli(record.setting);
    return write_tank_res(d);
}

// As with the heater, one field is filled in: strength, point and position are not taken from
// `record`.
i16 Write_Filter_Res(const Filter_Record& record) {
    disk::FilterDisk d;
    d.dirtiness = disk::real_to_milli(record.dirtiness);
    return write_tank_res(d);
}

i16 Write_Light_Res(const Light_Record& record) {
    return write_tank_res(light_of(record));
}

// For a file that has no such record yet; Write_Aquarium_Res would return kCodeRecordMissing
// there.
i16 Add_Aquarium_Res(const Aquarium_Record& record, i16 file) {
    return add_tank_res(aqua_of(record), file);
}
i16 Add_Water_Res(const Water_Record& record, i16 file) {
    return add_tank_res(water_of(record), file);
}

// A resource that is absent and one that does not unpack both leave `version` empty, and
// version_status judges that together with the number. By codes.h, none or one below 150 gives 83,
// and one above 170 gives 84.
i16 Check_Version_Res(Res_Type type, i16 id) {
    Mem_Handle h = nullptr;
    std::optional<i16> version;
    if (Load_Cur_File_Res_By_Id(&h, type, id) == 0) {
        if (auto d = disk::unpack<disk::Version_Record>(bytes_of(h))) version = d->value;
        Release_Res(h);
    }
    return disk::version_status(version);
}

i16 Write_Version_Res(Res_Type type, i16 id, i16 value, i16 file) {
    // The lookup below searches the current file, so `file` has to be made current before it.
    CurrentResFile current(file);
    const auto bytes = disk::pack(disk::Version_Record{value});
    Mem_Handle h = nullptr;
    // A version record already present is overwritten in place, so that the file does not get a
    // second resource of the same type and id.
    if (Load_Cur_File_Res_By_Id(&h, type, id) == 0) {
        if (!disk::pack_into(disk::Version_Record{value}, bytes_of(h))) {
            Release_Res(h);
            return kCodeRecordMissing;
        }
        const i16 code = Mark_And_Write_Res(h);
        Release_Res(h);
        return code;
    }
    h = New_Handle(static_cast<i32>(bytes.size()));
    if (h == nullptr) return Map_Os_Error(Get_Mem_Error());
    std::copy(bytes.begin(), bytes.end(), *h);
    const u8 empty_name[1] = {0};
    return Add_Res_To_File(h, type, id, empty_name, file);
}

// Appends one sickness to the world's table. A full table is not an error: the call returns 0 and
// the sickness is left out. Ids are not compared with those already loaded, so loading one twice
// takes two slots.
i16 Load_Sickness(i16 id) {
    World& w = world();
    if (w.sickness_count >= kSicknessSlots) return 0;
    Mem_Handle h = nullptr;
    const i16 load = Load_Res_By_Id(&h, disk::SicknessDisk::kType, id);
    if (load != 0) return load;
    const auto d = disk::unpack<disk::SicknessDisk>(bytes_of(h));
    Release_Res(h);
    if (!d) return kCodeRecordMissing;
    // The count goes up only after loading and unpacking have succeeded, so a failed record leaves
    // no half-filled slot.
    Sickness_Slot& slot = w.sicknesses[w.sickness_count++];
    slot.id = static_cast<u16>(id);
    slot.byte = d->byte;
    slot.rate = d->rate;
    slot.percent = d->percent;
    slot.spread_chance = d->spread_chance;
    return 0;
}
