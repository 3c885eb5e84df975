// Milli-values and Boolean words, converted as the disk layouts convert them.
#include "model/conversions.h"

#include "model/disk/stored_values.h"

namespace model {

// Shares the rounding of the disk layouts, so both ways of storing a number agree: 1.2345 becomes
// 1234.
Milli_Value Double_To_Milli(double value) {
    return disk::real_to_milli(value).stored;
}

void Milli_Pair_To_Doubles(std::array<double, 2>& out, Milli_Value a, Milli_Value b) {
    out = {Milli_To_Double(a), Milli_To_Double(b)};
}

// The four limits are milli-values, but the rate of change is a plain integer and is copied
// unscaled.
void Read_Live_Rate_Row(LiveRateRow& row, Milli_Value ideal_max, Milli_Value ideal_min,
                        Milli_Value live_max, Milli_Value live_min, i16 rate_of_change) {
    row.ideal_max = Milli_To_Double(ideal_max);
    row.ideal_min = Milli_To_Double(ideal_min);
    row.live_max = Milli_To_Double(live_max);
    row.live_min = Milli_To_Double(live_min);
    row.rateOfChange = rate_of_change;
}

void Milli_To_Doubles(ElevenDoubles& out, const std::array<Milli_Value, 11>& values) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = Milli_To_Double(values[i]);
}

// Each value is truncated separately, so digits beyond the third decimal are lost on a round trip.
void Doubles_To_Milli(const ElevenDoubles& values, std::array<Milli_Value, 11>& out) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = Double_To_Milli(values[i]);
}

// Only 256 counts as true; a word of 1 gives 0.
void Word_To_Bool(u8& out, Bool_Word word) {
    out = disk::bool_word_to_flag(disk::Bool_Word{word});
}

// Only a byte of 1 counts as true; a byte of 2 stores 0.
void Bool_To_Word(u8 value, Bool_Word& out) {
    out = disk::flag_to_bool_word(value).stored;
}

}  // namespace model
