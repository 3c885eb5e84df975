// The tank-wide records of an open aquarium file as resources: readers, writers and new records.
#pragma once

#include "model/disk/tank_records.h"
#include "toolbox/types.h"

namespace files {

// Results are message codes: 0 done; 3 the resource is missing or cannot be read as its record
// (shorter than its layout, or a corrupt field); 66 the record was found in another open file than
// the aquarium file (the engine's resource file holds templates of the same type and id); 4001
// the user stopped the load; else the access layer's codes. A reader that fails leaves `out` as
// it was and releases the resource.
//
// `aquarium_file` is the file number of the open aquarium. The tank records have id 400 and are
// found through the open-file chain from the current file, as the loaders and the write-back
// expect with the aquarium file current.

// 'AQUA' 400. When its clock is later than `now`, `ask` is asked question 2024 with code 68: the
// answer 4001 stops (4001, the resource unchanged); any other answer stores `now` as the clock.
// The resource is then marked changed and written in every case; a failed write is returned.
i16 Read_Aquarium_Res(i16 aquarium_file, u32 now, const disk::AskQuestion& ask,
                      disk::AquaDisk& out);
i16 Read_Water_Res(i16 aquarium_file, disk::WaterDisk& out);
// By id when id != 0, else by name (a PString) when given, else by index; the loaders pass 400.
i16 Read_Food_Timer_Res(i16 aquarium_file, i16 id, const u8* name, i16 index,
                        disk::FoodTimerDisk& out);
i16 Read_Heater_Res(i16 aquarium_file, i16 id, const u8* name, i16 index, disk::HeaterDisk& out);
// The record only: the caller loads the filter's pictures from its first id and count.
i16 Read_Filter_Res(i16 aquarium_file, i16 id, const u8* name, i16 index, disk::FilterDisk& out);

// 'Lig2' 400 of the current file, which must be the aquarium file. A file of an older version
// that holds only 'Ligt' 400 is converted: the new 'Lig2' (periods in whole hours, next switch
// at `now`, the speed x 10 from `sim_speed`) is added and written, 'Ligt' removed and 'LuVe' 128
// set to 164. When the new record cannot be written it is removed again and the error returned;
// when neither record exists, 3.
i16 Read_Light_Res(i16 aquarium_file, u32 now, double sim_speed, disk::LightDisk& out);

// A pathogen 'SicI' of that id from whichever open file holds it (the engine's resource file
// supplies them to new tanks).
i16 Read_Sickness_Res(i16 id, disk::SicknessDisk& out);

// Writers store the record into its resource (only the setting of the heater and the dirtiness of
// the filter; the rest stays as the file has it), mark it changed and write it. A record found
// only in another open file is refused with 66 and nothing is written: the write-back must never
// change the engine's templates.
i16 Write_Aquarium_Res(i16 aquarium_file, const disk::AquaDisk& record);
i16 Write_Water_Res(i16 aquarium_file, const disk::WaterDisk& record);
i16 Write_Food_Timer_Res(i16 aquarium_file, const disk::FoodTimerDisk& record);
i16 Write_Heater_Res(i16 aquarium_file, const disk::HeaterDisk& record);
i16 Write_Filter_Res(i16 aquarium_file, const disk::FilterDisk& record);
i16 Write_Light_Res(i16 aquarium_file, const disk::LightDisk& record);

// New 'AQUA' / 'Watr' 400 resources with an empty name in the current file (a new aquarium).
i16 Add_Aquarium_Res(const disk::AquaDisk& record);
i16 Add_Water_Res(const disk::WaterDisk& record);

}  // namespace files
