// Kind 1, the open aquarium itself: its file, memo, size, creation date, simulation speed and
// sound; the memo, the speed and the sound are written here.
#include "engine/lumarind_api.h"
#include "host/engine_sound.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/disk/header_records.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "platform/file.h"
#include "simulation/simulation_speed.h"
#include "tank/aquarium_state.h"
#include "tank/res_records.h"
#include "toolbox/errors.h"
#include "toolbox/result_codes.h"

using toolbox::Clock_Seconds;
using toolbox::kCodeNoDetail;
using toolbox::kCodeStopped;
using toolbox::Rect16;
using toolbox::Report_Error;

using sim::kSimulationSpeedMax;
using sim::Set_Simulation_Speed;

using model::Light_Record;
using model::Set_Light_Record;
using model::Stop_Food_Timer;
using model::World;
using model::world;

using tank::Get_Tank_Name;
using tank::Get_Tank_Place;

namespace host {
namespace {

using namespace lumarind_api;

constexpr i16 kTankHeaderId = 400;
constexpr i16 kAlertTankMemoLoad = 1044;
constexpr i16 kAlertTankWrite = 1045;
constexpr i16 kCodeBadSpeed = 50;
constexpr i16 kAskPauseFeeder = 2031;
constexpr i16 kAskPauseTimer = 2033;

// Gives "0" when the file has no readable creation time or when the seconds since 1904 do not fit
// in 32 bits, because the cast below would otherwise wrap to a wrong date.
std::string creation_date() {
    const auto seconds = plat::file_creation_seconds_since_1904(Get_Tank_Name());
    if (!seconds || *seconds > UINT32_MAX) return "0";
    return padded_date(static_cast<Clock_Seconds>(*seconds));
}

// Reads the whole header record, replaces the memo and writes the record back, so the other header
// fields keep their stored values. When the load fails nothing is written, and a failed load and a
// failed write end in the same alert, told apart by the code in e.
i32 store_memo(std::string_view input) {
    disk::AquariumHeaderDisk header;
    i16 e = Load_Header(disk::AquariumHeaderDisk::kType, kTankHeaderId, header);
    if (e == 0) {
        // The text is cut to kMemoBytes first because the result of from is dereferenced without a
        // test.
        header.memo = *disk::Name256::from(cut_text(input, kMemoBytes));
        e = tank::write_record(kTankHeaderId, header);
    }
    if (e != 0) {
        Report_Error(kAlertTankWrite, e, 0);
        return 0;
    }
    return 1;
}

// A paused tank neither feeds nor switches its lamp: the user confirms that both stop.
i32 store_speed(std::string_view input) {
    const double speed = Parse_Real(input);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // along with negative and too large speeds.
    if (!(speed >= 0.0 && speed <= kSimulationSpeedMax)) {
        Report_Error(kAlertTankWrite, kCodeBadSpeed, 0);
        return 0;
    }
    // Both questions come before the first change, so a refusal at either one leaves the food
    // timer, the lamp timer and the speed as they were. A question is asked only for a timer that
    // is on; with both off, a speed of 0 is stored without asking.
    if (speed == 0.0) {
        const World& w = world();
        if (w.food_timer.on && Report_Error(kAskPauseFeeder, kCodeNoDetail, 0) == kCodeStopped)
            return 0;
        if (w.light.timer_on && Report_Error(kAskPauseTimer, kCodeNoDetail, 0) == kCodeStopped)
            return 0;
        Stop_Food_Timer();
        // w is read-only here, so the lamp is changed in a copy and handed to Set_Light_Record;
        // the copy carries the other lamp settings over unchanged.
        Light_Record light = w.light;
        light.timer_on = 0;
        Set_Light_Record(light);
    }
    // Set_Simulation_Speed answers 0 for success, while the list calls answer 1 for success.
    return Set_Simulation_Speed(speed) == 0 ? 1 : 0;
}

}  // namespace

i32 List_Aquarium_Get(i32 index, i32 code, std::string& out) {
    if (index != 0) return 0;
    const Rect16& tank = world().aquarium.tank_rect;
    switch (code) {
        case kDetailName:
            out = path_file_name(Get_Tank_Place());
            return 1;
        case kDetailMemo: {
            disk::AquariumHeaderDisk header;
            if (const i16 e = Load_Header(disk::AquariumHeaderDisk::kType, kTankHeaderId, header);
                e != 0) {
                // A memo that cannot be loaded is reported to the user here, yet the detail still
                // counts as answered: the caller gets 1 and an empty text.
                Report_Error(kAlertTankMemoLoad, e, 0);
                out.clear();
            } else {
                out = header.memo.view();
            }
            return 1;
        }
        case kDetailTankHeightCm:
            out = pixels_as_cm(tank.bottom - tank.top);
            return 1;
        case kDetailTankWidthCm:
            out = pixels_as_cm(tank.right - tank.left);
            return 1;
        case kDetailTankHeightPixels:
            out = whole_number(tank.bottom - tank.top);
            return 1;
        case kDetailTankWidthPixels:
            out = whole_number(tank.right - tank.left);
            return 1;
        case kDetailTankCreated:
            out = creation_date();
            return 1;
        case kDetailSpeed:
            out = one_decimal(world().aquarium.speed);
            return 1;
        case kDetailSound:
            // Shows the bound flag, the same one List_Aquarium_Set changes, and not the separate
            // switch that disable and enable turn.
            out = engine_sound().bound() ? "ON" : "OFF";
            return 1;
        default:
            return 0;
    }
}

i32 List_Aquarium_Set(i32 index, i32 code, std::string_view input) {
    if (index != 0) return 0;
    switch (code) {
        case kDetailMemo:
            return store_memo(input);
        case kDetailSpeed:
            return store_speed(input);
        case kDetailSound:
            // Only the exact text "ON" switches on; "on" or an empty text switches off. The answer
            // is 1 even when set_bound leaves the sound off because no library is loaded, so read
            // the detail back to learn the real state.
            engine_sound().set_bound(input == "ON");
            return 1;
        default:
            return 0;
    }
}

}  // namespace host
