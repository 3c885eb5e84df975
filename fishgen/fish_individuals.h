// Generating the individual fish of a new fish file: their individual, history and genes records.
#pragma once

#include "fishgen/fish_type.h"
#include "model/disk/fish_records.h"
#include "toolbox/types.h"

namespace fishgen {

// The whole generation into the open, empty fish file: loads the species from the fish-type
// file, copies its resources and makes the fish. 0 or the first failure's code.
i16 Generate_Fish(i16 type_file, i16 fish_file, i16 count);

// Makes the fish: count 2..20 fish, 20 for count 21 (which also copied the egg resources), 999
// for any other count. 0 or the first failing fish's code.
i16 Generate_All_Personal(Generate_State& state, i16 fish_file, i16 count);

// The individual record of fish `number` (from 1) of `count`, drawn in a fixed order.
disk::Fish_Info_Record Fill_Fish_Individual(const Generate_State& state, i16 number, i16 count);
// The history record of a fish of that sex: a name from the species' list of the sex.
disk::Fish_Header_Record Fill_Fish_History(Generate_State& state, u8 sex);
// A name number 1..count not yet given when one of five draws finds one; else the fifth draw.
i16 Pick_Unique_Name(i16 count, std::span<u8> used);

}  // namespace fishgen
