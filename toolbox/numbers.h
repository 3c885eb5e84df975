// Numbers as PString text and small numeric helpers. Text is always read and written in the
// C locale's form ('.' as decimal point), whatever locale the process runs in.
#pragma once

#include "toolbox/types.h"

namespace toolbox {

// dst := the decimal digits of value, with a leading '-' when negative, as a PString; returns dst.
u8* Number_To_Text(i32 value, u8* dst);

// Turns `s` into C text in place, then reads a decimal number: leading white space and one sign
// are allowed, reading stops at the first other character, no digits give 0. A value beyond the
// 32-bit range gives the largest or smallest 32-bit value.
void Parse_Number(u8* s, i32* value);

// dst := value in fixed-point notation with exactly `decimals` digits after the point (rounded;
// a negative count counts as 0), as a PString; returns dst. A text longer than 255 characters
// (a value far beyond anything the engine shows) gives the empty string.
u8* Real_To_PString_Digits(u8* dst, double value, i16 decimals);
// The same with one decimal.
u8* Real_To_PString(u8* dst, double value);

// Turns `s` into C text in place and reads a decimal real number after any leading white
// space; 0 when it does not start with one or lies beyond the range of a double.
double PString_To_Real(u8* s);

i16 Clamp_Short(i16 value, i16 lo, i16 hi);
// With factor != 0, lo and hi are first multiplied by factor; then value is held to lo..hi.
double Clamp_Double(double value, double lo, double hi, double factor);
// Rounded half away from zero; values beyond the 32-bit range give its ends, NaN gives 0.
i32 Round_Double(double value);

}  // namespace toolbox
