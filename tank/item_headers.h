// The headers of fish, clutches and species in the open resource files: the names, memos,
// places and descriptions that the lists and the naming show.
#pragma once

#include <string>
#include <string_view>

#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "toolbox/types.h"

namespace tank {

// A fish's or clutch's header and the file that holds it.
struct ItemHeader {
    disk::Fish_Header_Record record;
    i16 home_file = -1;
};

// The 'FshH' or 'EggH' (`type`) of that object id through the open-file chain from the current
// file: 0 and the header, the load's code, or 3 when the data does not hold a header.
i16 Load_Item_Header(toolbox::Res_Type type, i16 id, ItemHeader& out);
// Stores the header into the aquarium file's own resource and writes it: 0, or the code of the
// load or the write (3 when only another file has one).
i16 Write_Item_Header(toolbox::Res_Type type, i16 id, const disk::Fish_Header_Record& record);

// A species' header with the heading and the text of its first description page (empty when
// it has none).
struct SpeciesHeader {
    disk::SpeciesHeaderDisk record;
    std::string headings;
    std::string description;
};

// The 'FsTH' named `name` through the open-file chain from the current file: 0 and the header,
// the load's code, or 3 when the data does not hold a header.
i16 Load_Species_Header(std::string_view name, SpeciesHeader& out);

// The name in the fish's 'FshH' (or the clutch's 'EggH') of that object id: 0, or the load's code
// with `name` empty.
i16 Get_Fish_Header_Name(i16 fish_id, std::string& name);
i16 Get_Egg_Header_Name(i16 egg_id, std::string& name);

}  // namespace tank
