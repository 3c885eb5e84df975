// Swimming zones: a rectangle of the tank that belongs to a species, grows with its living fish
// and is read from the species' 'FsT3' (or built in for five species); and the area rule that
// zones and broods share.
#pragma once

#include "model/item_records.h"
#include "toolbox/types.h"

namespace sim {

// Reads the species' zone while its record is built: 0 when 'FsT3' was found; the load failure
// when the built-in zone of species 200, 800, 1000, 1200 or 1600 was used; 51 for no zone.
// Species 200 always gets the adult swim percentage 80.
i16 Read_FsT3(i16 resource_id, model::Species_Record& species);
// The species loader's reading: an out-of-memory failure is reported (alert 1092) and the
// species loads without a zone.
void Read_Fish_Type_Zones(model::Species_Record& species);
// A fresh centre by the species' adult level weights, with size mode 0 and shape 0.
void Choose_Species_Zone(i16 species);
void Set_Species_Zone(i16 species, toolbox::Point16 centre, i16 size_mode, i16 shape);
// The base size from the members and the species' frame size, then the rectangle.
void Size_Species_Zone(i16 species, model::Group_Area& zone);
void Update_Group_Area_Rect(model::Group_Area& area);
// After loading: every zone species chooses its zone and gets its zone process; the first
// failure stops and is returned.
i16 Rezone_All_Species();
// members += delta (not below 0), then the zone is resized.
void Adjust_Species_Zone(i16 species, i16 delta);
// A loaded fish joins what it belongs to: a living fish of a zone species counts as a member.
void Join_Loaded_Fish(i16 fish);

}  // namespace sim
