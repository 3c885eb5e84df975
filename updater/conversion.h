// Conversion of a user file to version 150: the kinds of file, the version records, the item
// files, the engine resource file and the light record.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/memory.h"
#include "toolbox/types.h"

namespace updater {

// The file numbers every command addresses: the file of new data and the user's file.
constexpr i16 kSourceFile = 0;
constexpr i16 kUserFile = 1;

// A version of this value or more is current; every conversion writes it.
constexpr i16 kCurrentVersion = 150;
// What Is_Version_Current answers for a current record.
constexpr i32 kVersionCurrent = 130;

// One kind of user file: its version record type, the type whose first record's id names the
// version record and the preview, the preview type (0 for none) and the file type code.
struct FileKind {
    toolbox::Res_Type version_type;
    toolbox::Res_Type index_type;
    toolbox::Res_Type picture_type;
    toolbox::Res_Type file_type;
};
constexpr std::array<FileKind, 7> kKinds{{
    {toolbox::Four_CC("LmVe"), toolbox::Four_CC("LmVe"), 0, toolbox::Four_CC("LuRd")},
    {toolbox::Four_CC("LuVe"), toolbox::Four_CC("LuVe"), 0, toolbox::Four_CC("Luma")},
    {toolbox::Four_CC("FiVe"), toolbox::Four_CC("FsTI"), toolbox::Four_CC("FADP"),
     toolbox::Four_CC("LuFs")},
    {toolbox::Four_CC("PlVe"), toolbox::Four_CC("PlTI"), toolbox::Four_CC("PLDP"),
     toolbox::Four_CC("LuPl")},
    {toolbox::Four_CC("AcVe"), toolbox::Four_CC("AccI"), toolbox::Four_CC("ACDP"),
     toolbox::Four_CC("LuAc")},
    {toolbox::Four_CC("FdVe"), toolbox::Four_CC("Fd_I"), toolbox::Four_CC("FDDP"),
     toolbox::Four_CC("LuFd")},
    {toolbox::Four_CC("DrVe"), toolbox::Four_CC("DrgI"), toolbox::Four_CC("DRDP"),
     toolbox::Four_CC("LuDr")},
}};

// The state one conversion shares between its steps.
struct ConversionState {
    i16 source_file = kSourceFile;  // where replacements come from
    bool aquarium = false;          // item steps leave the items' version records alone
    i16 special_fish_type = 0;      // 10000 or 10200 when the file holds one of these types
};
ConversionState& conversion_state();

// 1 when the version record of the first index record of the current file is missing or below
// 150 (also when the file holds no index record), else 0.
i32 Needs_Update(toolbox::Res_Type index_type, toolbox::Res_Type version_type);
// 130 when (type, id) of the current file or an older one holds 150 or more, else 0.
i32 Is_Version_Current(toolbox::Res_Type type, i16 id);
// Writes `value` into (type, id) of the current file, creating the record when missing; 0 or the
// error code.
i16 Set_Version(toolbox::Res_Type type, i16 id, i16 value);

// Replaces (type, id) of `destination` by the source's record when the source holds one (the new
// copy is added before the old one is freed); 0 when done or the source lacks it, else the code.
i16 Replace_Resource(i16 id, toolbox::Res_Type type, i16 source, i16 destination);
// Replace_Resource of every index record's picture and, outside an aquarium, the version records.
void Replace_Pictures(i16 file, toolbox::Res_Type index_type, toolbox::Res_Type picture_type,
                      toolbox::Res_Type version_type);

i16 Convert_Drug_File(i16 file);
i16 Convert_Food_File(i16 file);
i16 Convert_Plant_File(i16 file);
// 0 when every accessory was converted; the first failing accessory's code.
i16 Convert_Accessory_File(i16 file);
// 0 when the accessory got its new picture or none is to be had; the add's code otherwise.
i16 Convert_Accessory(i16 file, i16 index);
i16 Convert_Main_Resource_File(i16 file);
// Lengthens 'Ligt' 400 by 16 zero bytes (once) and takes 'LigH' 400 from the source; 0 or the
// load's code.
i16 Convert_Light_Record(i16 file);

// The ids of every record of `type` in the current file, by index (those that cannot be read
// left out).
std::vector<i16> Record_Ids(toolbox::Res_Type type);

// The 'ACDP' id of an accessory whose picture the source holds by id only; 0 for none.
i16 Accessory_Picture_Id(std::string_view name);

}  // namespace updater
