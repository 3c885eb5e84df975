// Conversions between stored values and values in memory: milli-values and Boolean words.
#pragma once

#include <array>

#include "model/item_records.h"

namespace model {

// A real number stored as value x 1000 in a signed 32-bit integer.
using Milli_Value = i32;
// A Boolean stored as a 16-bit word: 256 is true, every other value false.
using Bool_Word = i16;

inline double Milli_To_Double(Milli_Value value) {
    return value * 0.001;
}
// value x 1000, truncated toward zero; values beyond the 32-bit range are held at its ends and
// a value that is not a number stores 0.
Milli_Value Double_To_Milli(double value);

void Milli_Pair_To_Doubles(std::array<double, 2>& out, Milli_Value a, Milli_Value b);
void Read_Live_Rate_Row(LiveRateRow& row, Milli_Value ideal_max, Milli_Value ideal_min,
                        Milli_Value live_max, Milli_Value live_min, i16 rate_of_change);
void Milli_To_Doubles(ElevenDoubles& out, const std::array<Milli_Value, 11>& values);
void Doubles_To_Milli(const ElevenDoubles& values, std::array<Milli_Value, 11>& out);
// 1 when the word is 256, else 0.
void Word_To_Bool(u8& out, Bool_Word word);
// 256 when the byte is 1, else 0.
void Bool_To_Word(u8 value, Bool_Word& out);

}  // namespace model
