// Kind 13, the automatic feeder of the open aquarium: on or off, the time left to the next
// feeding and the interval; written as "ON|minutes|hours|interval hours".
#include <vector>

#include "engine/lumarind_api.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "toolbox/errors.h"

using toolbox::Clock_Seconds;
using toolbox::Date_Rec;
using toolbox::Four_CC;
using toolbox::Get_Now_Seconds;
using toolbox::Report_Error;
using toolbox::Seconds_To_Date;

using model::Food_Timer_Record;
using model::Set_Food_Timer;
using model::world;

namespace host {
namespace {

using namespace lumarind_api;

constexpr i16 kAlertPausedFeeder = 1082;
constexpr i16 kCodePausedFeeder = 82;
// The longest settings text taken is 511 characters; one of 512 or more is refused before it is
// cut.
constexpr size_t kSettingsLimit = 512;

// The text cut at every "|".
std::vector<std::string_view> fields_of(std::string_view text) {
    // The fields are views into the caller's text and must not outlive it. A text with n bars
    // gives n + 1 fields, so "ON|" gives "ON" and an empty field, and an empty text gives one
    // empty field.
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        // At the last field bar is npos; the count is then larger than what is left, and substr
        // stops at the end of the text.
        fields.push_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

}  // namespace

i32 List_Food_Timer_Get(i32 index, i32 code, std::string& out) {
    if (index != 0) return 0;
    const Food_Timer_Record& timer = world().food_timer;
    Clock_Seconds now = 0;
    Get_Now_Seconds(&now);
    // The time left, split as a date: whole days and hours, and minutes.
    Date_Rec left;
    // The comparison comes first so that an overdue feeding shows as nothing left and the
    // difference can't go below zero.
    Seconds_To_Date(timer.next_feeding > now ? timer.next_feeding - now : 0, &left);
    switch (code) {
        case kDetailMemo:
            return Equipment_Description(Four_CC("FdHd"), kAlertFeederDescription, out);
        case kDetailId:
            out = Format_Item_Id(1, kListAutoFeeder);
            return 1;
        case kDetailFeederOn:
            out = timer.on ? "ON" : "OFF";
            return 1;
        case kDetailFeederHours:
            // Days of a date count from 1, so one is taken off. With 99 hours left, the most the
            // setter takes, the date is day 5, hour 3, and 4 * 24 + 3 gives 99 again.
            out = whole_number((left.day - 1) * 24 + left.hour);
            return 1;
        case kDetailFeederMinutes:
            out = whole_number(left.minute);
            return 1;
        case kDetailFeederInterval:
            out = whole_number(static_cast<i32>(timer.interval / 3600));
            return 1;
        case kDetailFeederNext:
            out = padded_date(timer.next_feeding) + "  " + time_of_day(timer.next_feeding);
            return 1;
        default:
            return 0;
    }
}

i32 List_Food_Timer_Set(i32 index, i32 code, std::string_view input) {
    if (index != 0 || code != kDetailFeederSettings || input.size() >= kSettingsLimit) return 0;
    const std::vector<std::string_view> fields = fields_of(input);
    if (fields.size() < 4) return 0;
    i32 result = 1;
    u8 on = 0;
    // Only the exact text "ON" asks for feeding; anything else leaves the feeder off.
    if (fields[0] == "ON") {
        // A paused tank never feeds: the feeder stays as it was.
        if (world().aquarium.speed == 0.0) {
            Report_Error(kAlertPausedFeeder, kCodePausedFeeder, 0);
            // The state in force goes on to the store below together with the new times, and the
            // caller gets 0.
            on = world().food_timer.on;
            result = 0;
        } else {
            on = 1;
        }
    }
    // Minutes come before hours in the text: "ON|30|2|12" feeds in 2 * 3600 + 30 * 60 = 9000
    // seconds and then has an interval of 43200.
    const i16 hours = Parse_Clamped_Number(fields[2], 0, 99);
    const i16 minutes = Parse_Clamped_Number(fields[1], 0, 59);
    const i16 interval_hours = Parse_Clamped_Number(fields[3], 0, 99);
    Clock_Seconds now = 0;
    Get_Now_Seconds(&now);
    Set_Food_Timer(on, now + static_cast<u32>(hours) * 3600 + static_cast<u32>(minutes) * 60,
                   static_cast<u32>(interval_hours) * 3600);
    return result;
}

}  // namespace host
