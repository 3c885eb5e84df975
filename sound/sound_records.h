// Loaded sounds: their records, their buffers on the device, and the list that holds them.
#pragma once

#include "sound/sound_state.h"

namespace sound {

// The record of the sound whose id has these low 16 bits, or null.
Sound_Record* Find_Sound(u32 id);
// Clears the record's flags and link and appends it to the list; 1.
i32 Append_Sound(Sound_Record* record);
// Unlinks the record, releases its buffer (a playing sound ends with it), withdraws its release
// request and frees it; 1, or 0 when the record is not in the list.
i32 Unload_Sound(Sound_Record* record);
// Stops, releases and frees every record; the list is empty and no release request is left; 1.
i32 Unload_All_Sounds();
// Stops every sound, failures ignored; 1.
i32 Stop_All_Sounds();
// Unloads every sound marked to be released once it has stopped (only while a release request is
// outstanding); 1.
i32 Sweep_Finished_Sounds();

// A new record whose buffer holds sound `id` of the source, not in the list; null when the sound
// cannot be loaded (nothing is left allocated then).
Sound_Record* Create_Sound_Record(u16 id);
// Plays the sound from its start, looping when its loop flag is set; 1 when the buffer reports
// playing (or a second play was accepted where the status could not be read), else 0.
i32 Play_Sound_Record(Sound_Record* record);
// Stops the sound; 1, or 0 when the device refuses.
i32 Stop_Sound_Record(Sound_Record* record);
// 1 with `playing` (and the record's playing flag) set when the status could be read, else 0.
i32 Get_Sound_Status(Sound_Record* record, bool& playing);
// Frees the record's buffer; 1.
i32 Release_Sound_Buffer(Sound_Record* record);

}  // namespace sound
