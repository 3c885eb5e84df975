// The readers and writers of the list kinds, each (item index, detail code, text) -> 1 / 0. A
// reader puts the detail's code page 932 text into `out`; a writer parses `input`.
#pragma once

#include <string>
#include <string_view>

#include "model/fish_records.h"
#include "toolbox/types.h"

namespace host {

using ListGetter = i32 (*)(i32 index, i32 code, std::string& out);
using ListSetter = i32 (*)(i32 index, i32 code, std::string_view input);

// Kind 2, fish, and kind 3, fish types, of the open aquarium.
i32 List_Fish_Get(i32 index, i32 code, std::string& out);
i32 List_Fish_Set(i32 index, i32 code, std::string_view input);
i32 List_Species_Get(i32 index, i32 code, std::string& out);
// Kind 4, laid clutches of the open aquarium. The clutch at list position `index` is the
// (index + 1)-th laid clutch of the egg table; null when there is none.
const model::Egg_Record* Laid_Clutch_At(i32 index);
// That clutch's index in the egg table, or -1.
i16 Laid_Clutch_Index(i32 index);
// The number of laid clutches in the egg table.
i16 Count_Laid_Eggs();
i32 List_Egg_Get(i32 index, i32 code, std::string& out);
i32 List_Egg_Set(i32 index, i32 code, std::string_view input);
// Kind 15, the water: item 0 the tank's, 1 the new water and 2 the result of an open change.
i32 List_Water_Get(i32 index, i32 code, std::string& out);
i32 List_Water_Set(i32 index, i32 code, std::string_view input);
// Kinds 11-14, the equipment of the open aquarium: only item 0 of the feeder and the light.
i32 List_Heater_Get(i32 index, i32 code, std::string& out);
i32 List_Heater_Set(i32 index, i32 code, std::string_view input);
i32 List_Filter_Get(i32 index, i32 code, std::string& out);
i32 List_Food_Timer_Get(i32 index, i32 code, std::string& out);
i32 List_Food_Timer_Set(i32 index, i32 code, std::string_view input);
i32 List_Light_Get(i32 index, i32 code, std::string& out);
i32 List_Light_Set(i32 index, i32 code, std::string_view input);
// Kind 1, the tank; kinds 5, 6 and 7, its plants, plant types and accessories.
i32 List_Aquarium_Get(i32 index, i32 code, std::string& out);
i32 List_Aquarium_Set(i32 index, i32 code, std::string_view input);
i32 List_Plant_Get(i32 index, i32 code, std::string& out);
i32 List_Plant_Set(i32 index, i32 code, std::string_view input);
i32 List_Plant_Type_Get(i32 index, i32 code, std::string& out);
i32 List_Accessory_Get(i32 index, i32 code, std::string& out);
// Kind 8, the pathogens, kind 9, the foods, and kind 10, the medicines of the open aquarium.
i32 List_Sickness_Get(i32 index, i32 code, std::string& out);
i32 List_Food_Get(i32 index, i32 code, std::string& out);
i32 List_Food_Set(i32 index, i32 code, std::string_view input);
i32 List_Drug_Get(i32 index, i32 code, std::string& out);
i32 List_Drug_Set(i32 index, i32 code, std::string_view input);
// Kinds 2 and 4 of the import file that is the current resource file.
i32 List_Import_Fish_Get(i32 index, i32 code, std::string& out);
i32 List_Import_Egg_Get(i32 index, i32 code, std::string& out);
i32 List_Import_Plant_Get(i32 index, i32 code, std::string& out);
// Kind 18, the naming record: served always, empty between naming requests.
i32 List_Name_Buffer_Get(i32 index, i32 code, std::string& out);
i32 List_Name_Buffer_Set(i32 index, i32 code, std::string_view input);

// The text of a sex byte: 'M' and 'F' from string list 5020; another byte shows alert 1067 and
// gives the empty text.
std::string Sex_Text(u8 sex);
// The name of the species at that index of the species table; empty when there is none.
std::string Species_Table_Name(i16 species);
// The name of the plant type at that index of its table; empty when there is none.
std::string Plant_Type_Name(i16 type);

// Stores a name (detail 100: at most 32 bytes, the default name when empty) or a memo (101: at
// most 255 bytes) into the header `type` of that id in the aquarium file: 1, or 0 after alert
// 1015 when the header does not load or `save_alert` when it is not written.
i32 Store_Header_Text(toolbox::Res_Type type, i16 id, i32 code, std::string_view input,
                      i16 save_alert);

// The description of a piece of equipment (its header `type` 400 in the aquarium file): 1, or 0
// after `alert` with the load's code.
i32 Equipment_Description(toolbox::Res_Type type, i16 alert, std::string& out);
// Plays a sound of a list write; a sound that fails is only noted (note 3002).
void Play_List_Sound(u16 id);

// Alerts of the lists.
constexpr i16 kAlertFishHeaders = 1051;  // a fish's or its species' header did not load
constexpr i16 kAlertHeaderLoad = 1015;   // a header to change did not load
constexpr i16 kAlertFishHeaderSave = 1016;
constexpr i16 kAlertEggHeaderSave = 1052;
constexpr i16 kAlertSpeciesHeader = 1013;
constexpr i16 kAlertParentsHeader = 1065;
constexpr i16 kAlertSicknessHeader = 1029;
constexpr i16 kAlertSexByte = 1067;
constexpr i16 kCodeSexByte = 65;
constexpr i16 kAlertImportRecord = 1072;
constexpr i16 kAlertListResource = 1033;
constexpr i16 kCodeMissing = 3;
constexpr i16 kAlertHeaterDescription = 1027;
constexpr i16 kAlertFilterDescription = 1028;
constexpr i16 kAlertFeederDescription = 1005;
constexpr i16 kAlertLightDescription = 1004;

// The id of the equipment's headers.
constexpr i16 kEquipmentHeaderId = 400;

// String lists the lists quote.
constexpr i16 kSexTexts = 5020;      // 1 male, 2 female
constexpr i16 kDefaultNames = 5070;  // 1 an empty name, 2 an unknown type
constexpr i16 kDeathCauses = 7100;
constexpr i16 kWaterDescription = 310;

// Name and memo fields hold 32 and 255 bytes of text.
constexpr size_t kNameBytes = 32;
constexpr size_t kMemoBytes = 255;

}  // namespace host
