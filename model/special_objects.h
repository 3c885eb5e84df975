// The special-object tables A and B: the objects that special creatures visit (table A: the
// dropped objects that fish of species 10600 visit; table B: the objects 10600 that fish of
// species 10800 visit), each entry with the points earned on it. The points live in memory and
// reach the object's 'P512' resource at each write-back.
#pragma once

#include <array>

#include "toolbox/types.h"

namespace model {

constexpr i16 kSpecialTableSize = 10;

enum class SpecialTable { kA, kB };

struct Special_Entry {
    u16 accessory = 0;  // index into the accessory table
    u32 points = 0;
};

struct Special_Object_Table {
    std::array<Special_Entry, kSpecialTableSize> entries{};
    i16 count = 0;
    bool full() const { return count >= kSpecialTableSize; }
};

// The table (kept in the world, cleared by its reset).
Special_Object_Table& special_table(SpecialTable table);

// Small resources of the special creatures ('P512', 'Mail', 'M6Wk'), looked up in every open
// file and written into the open aquarium's file with an empty name.
bool Read_Special_Word(toolbox::Res_Type type, i16 id,
                       u32& value);  // u32, or i16 widened for 2 bytes
// As Read_Special_Word, for a caller that adds the resource when it is missing: 0 when read, 3
// when it is not there or holds fewer than 2 bytes, or the load's code (18, 53) when it is stored
// but cannot be read (`value` then untouched).
i16 Load_Special_Word(toolbox::Res_Type type, i16 id, u32& value);
i16 Add_Special_Res(toolbox::Res_Type type, i16 id, u32 value, u32 size);
// Stores `value` into the aquarium file's own resource and writes it: 0 or the failure.
i16 Write_Special_Res(toolbox::Res_Type type, i16 id, u32 value);
// Takes the resource out of the aquarium file and writes the file: 0 or the failure.
i16 Remove_Special_Res(toolbox::Res_Type type, i16 id);
inline constexpr toolbox::Res_Type kPointsType = toolbox::Four_CC("P512");
inline constexpr toolbox::Res_Type kMailType = toolbox::Four_CC("Mail");
inline constexpr toolbox::Res_Type kNestMarkType = toolbox::Four_CC("M6Wk");

// Entry `slot` := {accessory, 0} with a new 'P512' of 0 under the object's id: 0 or the
// resource failure. The caller raises the count after a success.
i16 Add_Special_Object_A(i16 slot, i16 accessory, i16 object_id);
i16 Add_Special_Object_B(i16 slot, i16 accessory, i16 object_id);
// Entry `slot` from a loaded 'P512' (its low 16 bits, as a signed number).
void Set_Special_Object_A(i16 slot, i16 accessory, u32 stored_points);
void Set_Special_Object_B(i16 slot, i16 accessory, u32 stored_points);
// Each entry's 'P512' := its points, written: 0 or the first failure.
i16 Save_Special_Objects_A();
i16 Save_Special_Objects_B();
// The accessory leaves the table: its 'P512' removed, the last entry moved into its slot, the
// fish that visited it lose their target and visiting process, those of the moved entry follow.
void Remove_Special_Object_A(i16 accessory);
void Remove_Special_Object_B(i16 accessory);
// After the accessory table closed the gap at `removed`: every entry above it is lowered.
void Lower_Special_Objects_Above(i16 removed);

}  // namespace model
