// The tank-wide records of the open aquarium file: readers into the single records in memory,
// writers back into their resources, the new file's records and the version records.
#pragma once

#include "model/tank_records.h"
#include "toolbox/types.h"

namespace tank {

// Codes of these operations besides the resource layer's (3 missing, ...).
constexpr i16 kCodeRecordMissing = 3;  // also for a record too short to hold its fields
constexpr i16 kCodeNoFilterPicture = 12;  // not one of the filter's pictures could be loaded

// Readers of the open aquarium's records into the records in memory: 0 and the record filled,
// or a code (the record is left as it was). A record found only in another open file than the
// aquarium's is refused with 66.
// 'AQUA': the clock check may ask question 2024 (4001 when the user stops); the resource is
// always written back, with the clock set to now when it lay in the future.
i16 Read_Aquarium_Res(model::Aquarium_Record& record);
i16 Read_Water_Res(model::Water_Record& record);
i16 Read_Food_Timer_Res(model::Food_Timer_Record& record);  // clears the changed flag
i16 Read_Heater_Res(model::Heater_Record& record);          // clears the changed flag
// Also loads the filter's pictures (12 when there is not even the first); clears the changed
// flag.
i16 Read_Filter_Res(model::Filter_Record& record);
// 'Lig2' from the aquarium file only (an old 'Ligt' is converted); clears the changed flag.
i16 Read_Light_Res(model::Light_Record& record);

// Writers: 0, or a code with the resource unchanged. Only the aquarium file's own resource is
// written, never a template of another open file (66 when only another file has one).
i16 Write_Aquarium_Res(const model::Aquarium_Record& record);
i16 Write_Water_Res(const model::Water_Record& record);
i16 Write_Food_Timer_Res(const model::Food_Timer_Record& record);
i16 Write_Heater_Res(const model::Heater_Record& record);  // the setting only
i16 Write_Filter_Res(const model::Filter_Record& record);  // the dirtiness only
i16 Write_Light_Res(const model::Light_Record& record);

// New 'AQUA' 400 / 'Watr' 400 resources of `file`, written at once.
i16 Add_Aquarium_Res(const model::Aquarium_Record& record, i16 file);
i16 Add_Water_Res(const model::Water_Record& record, i16 file);

// Reads 'SicI' `id` (from any open file) into the next free sickness slot: 0, or its code.
i16 Load_Sickness(i16 id);

}  // namespace tank
