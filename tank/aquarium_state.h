// The open aquarium's file record and the engine's data file.
#pragma once

#include <string>

#include "model/disk/tank_records.h"
#include "platform/file_lock.h"
#include "toolbox/types.h"

namespace model {
class AquariumFileSource;
}

namespace tank {

// The file record of the open aquarium; its reference is -1 while none is open.
disk::File_Record& Aquarium_File_Record();
// The open aquarium's resource file, or -1.
i16 Aquarium_File();
// The open aquarium's resource file as the data model's removals ask for it (installed at
// registration).
model::AquariumFileSource& Tank_Aquarium_File_Source();
// Marks the aquarium file record closed (reference -1, type "XXXX", empty texts) and lets the
// tank file's lock go.
void Reset_Aquarium_File_Record();
// Keeps the lock on the aquarium's file, taken before the file is opened, until the record is
// reset: no other process opens the tank while this one has it open.
void Hold_Tank_File_Lock(plat::FileLock lock);
// The tank's name: the full path of the open aquarium (empty when none is open).
std::string Get_Tank_Name();
// The tank's name as records hold it (code page 932, at most 255 bytes; see toolbox::record_path).
std::string Get_Tank_Place();

// When the open aquarium was opened (Clock_Seconds).
void Set_Tank_Start_Time(u32 seconds);
u32 Get_Tank_Start_Time();

// The engine's own resource file, from which templates are copied (-1 while not registered).
void Set_Engine_Data_File(i16 file);
i16 Get_Engine_Data_File();

}  // namespace tank
