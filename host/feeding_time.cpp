// The next feeding time as a date and time text.
#include "host/feeding_time.h"

#include "host/list_texts.h"

using toolbox::Clock_Seconds;
using toolbox::Date_Rec;
using toolbox::Seconds_To_Date;

namespace host {
namespace {

constexpr size_t kMaxInput = 511;
constexpr i16 kMaxMinutes = 59;
constexpr i16 kMaxHours = 99;

}  // namespace

// Cuts the first two fields by hand and adds them to now, which the caller supplies, so the clock
// isn't read here.
std::optional<std::string> Next_Feeding_Time_Text(std::string_view input, Clock_Seconds now) {
    if (input.size() > kMaxInput) return std::nullopt;
    const size_t first_end = input.find('|');
    if (first_end == std::string_view::npos) return std::nullopt;
    const std::string_view rest = input.substr(first_end + 1);
    const std::string_view minutes_text = input.substr(0, first_end);
    // Without a second bar, find gives npos and the rest is taken whole: "30|2" and "30|2|12" both
    // mean 2 hours.
    const std::string_view hours_text = rest.substr(0, rest.find('|'));
    const i16 minutes = Parse_Clamped_Number(minutes_text, 0, kMaxMinutes);
    const i16 hours = Parse_Clamped_Number(hours_text, 0, kMaxHours);
    Date_Rec date;
    // For "30|2" this is now + 7200 + 1800 seconds.
    Seconds_To_Date(now + static_cast<Clock_Seconds>(hours) * 3600 + minutes * 60, &date);
    return Format_Date(date) + "  " + Format_Time(date);
}

}  // namespace host
