// The pattern cache: 54 reference-counted sprite sets, 0-47 from the five pattern files and
// 50-53 (species 3600) from "kf.rez", all read from the engine's folder.
#pragma once

#include <string>

#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

namespace genetics {

constexpr i16 kPatternSlots = 54;
constexpr i16 kFirstKfSet = 50;

// Where the pattern files are read from: the engine's folder with its trailing separator.
void Set_Pattern_File_Folder(std::string folder);
// Opens the named file of that folder: its reference number, -1 when it is missing or no valid
// resource file. A file already open keeps its number and the current file.
i16 Open_Rez_In_Dll_Dir(const char* name);

// Takes one reference on the set, loading it from the pattern files on the first: 0 (also for
// set -1, which does nothing), -1 for a set outside 0-53 or a pattern file that cannot be opened,
// 18 without memory, or the sprite loader's status (the slot then stays empty). The current
// resource file is the same afterwards.
i16 Load_Pattern_Set(i16 set);
// The same for sets 50-53 from "kf.rez"; 0 with nothing done for -1 and sets above 53.
i16 Load_Kf_Sprite_Set(i16 set);
// Gives back the reference that the fish holds on its pattern set (none for -1).
void Release_Pattern(i16 fish);
// Gives back one reference to the pattern set `set` (a fish not in the table, or no longer).
void Release_Pattern_Set(i16 set);
// Frees the set's block, whatever its count (which it leaves).
void Free_Pattern_Slot(i16 set);

// The set's reference count and its loaded block (null when it has none).
i16 Pattern_Reference_Count(i16 set);
const model::SpriteBlock* Pattern_Block(i16 set);

// Empties every slot without freeing (after Free_Pattern_Slot of every set, as the world's
// reset follows its disposal).
void Reset_Pattern_Cache();

}  // namespace genetics
