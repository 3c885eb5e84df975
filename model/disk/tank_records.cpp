// Checks and conversions of the tank-wide records.
#include "model/disk/tank_records.h"

#include <algorithm>
#include <cmath>

#include "model/disk/codes.h"
#include "toolbox/result_codes.h"

using toolbox::kCodeStopped;

namespace disk {

File_Record Reset_File_Record() {
    return File_Record{};
}

i16 version_status(std::optional<i16> stored_version) {
    if (!stored_version || *stored_version < kVersionLowest) return kCodeVersionOld;
    if (*stored_version > kVersionHighest) return kCodeVersionNew;
    return 0;
}

i16 home_file_status(i16 home_file, i16 aquarium_file) {
    return home_file == aquarium_file ? 0 : kCodeNotAquariumFile;
}

i16 check_aqua_clock(AquaDisk& record, u32 now, const AskQuestion& ask) {
    if (record.clock <= now) return 0;
    if (ask(kQuestionClockSetBack, kCodeClockLater) == kCodeStopped) return kCodeStopped;
    record.clock = now;
    return 0;
}

namespace {

// Whole hours of a period in seconds; a period too long for the field is held at its largest.
u16 whole_hours(u32 seconds) {
    return static_cast<u16>(std::min<u32>(seconds / 3600, 0xFFFF));
}

// Speed x 10, rounded; speeds outside 0..6553.5 (never seen: the speed is 0..100) are held at
// the field's ends instead of wrapping.
u16 speed_tenths(double sim_speed) {
    const double tenths = std::trunc(sim_speed * 10.0 + 0.5);
    if (!(tenths > 0.0)) return 0;
    if (tenths >= 65535.0) return 0xFFFF;
    return static_cast<u16>(tenths);
}

Bool_Word normalised(Bool_Word word) {
    return flag_to_bool_word(bool_word_to_flag(word));
}

}  // namespace

LightDisk convert_old_light(const OldLightDisk& old_light, u32 now, double sim_speed) {
    LightDisk light;
    // The flags pass through memory's flag bytes, so any word but 256 is stored as 0.
    light.lamp_on = normalised(old_light.lamp_on);
    light.switch_stamp = old_light.switch_stamp;
    light.word = old_light.word;
    light.timer_on = normalised(old_light.timer_on);
    light.lit_hours = whole_hours(old_light.lit_seconds);
    light.dark_hours = whole_hours(old_light.dark_seconds);
    light.timer_phase = normalised(old_light.timer_phase);
    light.next_switch = now;
    light.speed_tenths = speed_tenths(sim_speed);
    return light;
}

}  // namespace disk
