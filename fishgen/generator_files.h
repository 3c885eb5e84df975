// The fish generator's two resource files, the stamp resource and its random ranges.
#pragma once

#include <string_view>

#include "toolbox/types.h"
#include "upgrade/toolbox/small_toolbox.h"

namespace fishgen {

// Codes of the generator's own steps (the resource utilities add theirs).
constexpr i16 kNoMemoryForStamp = 1;
constexpr i16 kCannotOpenFile = 5;
constexpr i16 kNoMemory = 18;
constexpr i16 kCannotCreateFile = 44;
constexpr i16 kBadFishCount = 999;
// Data of the fish-type file that the generator cannot use (a record too short, a name list of
// no or more than 100 names, gene weights that choose nothing).
constexpr i16 kUnusableTypeData = 2000;

constexpr toolbox::Res_Type kStampType = toolbox::Four_CC("LMCh");
constexpr i16 kStampId = 128;
constexpr i16 kStampValue = 5182;

// A file the generator handles: its resource-file number (-1 while not open) and designation.
struct File_Spec_Rec {
    i16 file = -1;
    shim::File_Spec location;
};

void Init_File_Spec_Rec(File_Spec_Rec& rec);
// Opens the record's file: 0, or 5 when it cannot be opened.
i16 Open_File_Spec_Rec(File_Spec_Rec& rec);
// Deletes any file at the record's path, then creates and opens a new empty resource file there:
// 0, 44 when it cannot be created, 5 when it cannot be opened afterwards.
i16 Create_File_Spec_Rec(File_Spec_Rec& rec);
// Closes (writing it back) and forgets the file.
void Close_File_Spec_Rec(File_Spec_Rec& rec);

// Adds the stamp 'LMCh' 128 (the i16 5182) to `dst`: 0, 1 when no memory can be had, or the code
// of Add_Res_To_File. The current file is the same afterwards.
i16 Copy_Res_By_Id_LMCh(i16 src, i16 dst);

// lo + (hi - lo) x r / 32767 for the next draw r (0..32767): lo..hi, hi only for r = 32767.
i16 Random_Range(i16 lo, i16 hi);

}  // namespace fishgen
