// The text forms that the lists share: identifiers, numbers, dates, times, day counts, and the
// cutting of code page 932 texts to the size of a field.
#pragma once

#include <string>
#include <string_view>

#include "toolbox/clock.h"
#include "toolbox/types.h"

namespace host {

// The identifier of an item: kind x 100000 + the number that names it, in decimal.
std::string Format_Item_Id(i32 number, i32 kind);
// A length in pixels as centimetres at 72 pixels to the inch, one decimal.
std::string pixels_as_cm(i32 pixels);
// Decimal digits with a leading "-" when negative.
std::string whole_number(i32 value);
// "%.1f" and "%.3f" of the value.
std::string one_decimal(double value);
std::string three_decimals(double value);
// "1998 / 03 / 07": the month and the day with a leading zero below 10.
std::string Format_Date(const toolbox::Date_Rec& date);
// "1:05 PM" on a 12-hour clock: hours 13-23 as hour - 12, 0-12 as they are; PM from 12 on.
std::string Format_Time(const toolbox::Date_Rec& date);
// "1998 / 3 / 7" of calendar seconds.
std::string Format_Clock_Date(toolbox::Clock_Seconds seconds);
// Whole days of a duration in simulated minutes.
std::string Format_Age_Days(u32 minutes);

// The text's value when it is one or more decimal digits (lowered to `maximum` when above it),
// else `fallback`.
i16 Parse_Clamped_Number(std::string_view text, i16 fallback, i16 maximum);
// The decimal real number the text starts with (after white space); 0 when it starts with none.
double Parse_Real(std::string_view text);
// Whether the text is one or more decimal digits and nothing else.
bool is_all_digits(std::string_view text);
// The padded date of calendar seconds ("1998 / 03 / 07") and their time of day ("1:05 PM").
std::string padded_date(toolbox::Clock_Seconds seconds);
std::string time_of_day(toolbox::Clock_Seconds seconds);

// The longest start of a code page 932 text that fits `max_bytes` without splitting a character.
std::string cut_text(std::string_view text, size_t max_bytes);
// The file name (with extension, without folders) of a path stored in a record: code page 932
// in, the same bytes out.
std::string path_file_name(std::string_view path);

}  // namespace host
