// The shared text forms of the lists.
#include "host/list_texts.h"

#include <algorithm>
#include <charconv>

#include "platform/cp932.h"
#include "toolbox/numbers.h"
#include "toolbox/pstring.h"

using toolbox::Clock_Seconds;
using toolbox::Copy_C_To_PString;
using toolbox::Date_Rec;
using toolbox::kFileNameBufferSize;
using toolbox::kPStringBufferSize;
using toolbox::Path_File_Name;
using toolbox::PString_To_Real;
using toolbox::Seconds_To_Date;

namespace host {
namespace {

// Turns numbers, lengths, dates and stored texts into the strings the lists show, and reads typed
// text back into numbers. No state is kept: each form builds its result from its arguments alone.
// Forms that take clock seconds first split them with Seconds_To_Date, then join the parts padded
// or unpadded.
constexpr u32 kMinutesPerDay = 1440;

std::string fixed(double value, int decimals) {
    // The largest double has 309 digits before the point, so sign, point and the three decimals
    // asked for at most still fit in 400 bytes.
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string two_digits(i16 value) {
    std::string text = std::to_string(value);
    if (value < 10) text.insert(text.begin(), '0');
    return text;
}

}  // namespace

std::string Format_Item_Id(i32 number, i32 kind) {
    // The kind is widened before the multiplication so that a large one cannot overflow 32 bits;
    // kind 18 with number 0 gives 1800000.
    return std::to_string(static_cast<i64>(kind) * 100000 + number);
}

std::string whole_number(i32 value) {
    return std::to_string(value);
}

std::string one_decimal(double value) {
    return fixed(value, 1);
}

std::string pixels_as_cm(i32 pixels) {
    // Dividing by 72.0 keeps the fraction: 100 pixels are 3.528 cm, shown as "3.5".
    return one_decimal(pixels / 72.0 * 2.54);
}

std::string three_decimals(double value) {
    return fixed(value, 3);
}

std::string Format_Date(const Date_Rec& date) {
    return std::to_string(date.year) + " / " + two_digits(date.month) + " / " +
           two_digits(date.day);
}

std::string Format_Time(const Date_Rec& date) {
    // Midnight keeps its 0, so five past midnight reads "0:05 AM", while noon stays 12 and becomes
    // PM.
    const i16 hour = date.hour > 12 ? static_cast<i16>(date.hour - 12) : date.hour;
    return std::to_string(hour) + ":" + two_digits(date.minute) + (date.hour >= 12 ? " PM" : " AM");
}

std::string Format_Clock_Date(Clock_Seconds seconds) {
    Date_Rec date;
    Seconds_To_Date(seconds, &date);
    return std::to_string(date.year) + " / " + std::to_string(date.month) + " / " +
           std::to_string(date.day);
}

std::string Format_Age_Days(u32 minutes) {
    return std::to_string(minutes / kMinutesPerDay);
}

i16 Parse_Clamped_Number(std::string_view text, i16 fallback, i16 maximum) {
    if (text.empty()) return fallback;
    i32 value = 0;
    for (char c : text) {
        // One other character, a sign or a space included, rejects the whole text, even when the
        // digits before it already passed the maximum.
        if (c < '0' || c > '9') return fallback;
        // Past the maximum the rest only makes it larger.
        if (value <= maximum) value = value * 10 + (c - '0');
    }
    // With maximum 500, "70000" grows through 7 and 70 to 700, stops growing there and comes out
    // as 500.
    return value > maximum ? maximum : static_cast<i16>(value);
}

double Parse_Real(std::string_view text) {
    u8 buffer[kPStringBufferSize] = {};
    // The view need not end in a null, so a terminated copy is made, cut to leave room for the
    // length byte.
    Copy_C_To_PString(std::string(text.substr(0, kPStringBufferSize - 2)).c_str(), buffer);
    return PString_To_Real(buffer);
}

bool is_all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string padded_date(Clock_Seconds seconds) {
    Date_Rec date;
    Seconds_To_Date(seconds, &date);
    return Format_Date(date);
}

std::string time_of_day(Clock_Seconds seconds) {
    Date_Rec date;
    Seconds_To_Date(seconds, &date);
    return Format_Time(date);
}

std::string cut_text(std::string_view text, size_t max_bytes) {
    return std::string(text.substr(0, plat::cp932_cut_length(text, max_bytes)));
}

std::string path_file_name(std::string_view path) {
    char name[kFileNameBufferSize];
    // A path that yields no file name gives an empty text.
    if (Path_File_Name(std::string(path).c_str(), name) == nullptr) return {};
    return name;
}

}  // namespace host
