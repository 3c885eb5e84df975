// Creating, loading, writing back and closing the aquarium file.
#pragma once

#include "model/basic_types.h"
#include "model/disk/tank_records.h"
#include "toolbox/types.h"

namespace tank {

// Alerts and questions of these operations.
constexpr i16 kAlertLoadFailed = 1002;  // stop: marker, version, tank record or a pathogen
constexpr i16 kAlertTankNotWritable = 1032;  // stop: the file refuses writes, so it is not opened
constexpr i16 kAlertWaterFailed = 1003;
constexpr i16 kAlertLightFailed = 1004;
constexpr i16 kAlertFeederFailed = 1005;
constexpr i16 kAlertFilterFailed = 1009;
constexpr i16 kAlertHeaterFailed = 1011;
constexpr i16 kAlertNewFailed = 1053;  // stop: a new aquarium could not be made
constexpr i16 kAlertOutOfMemory = 1091;
constexpr i16 kQuestionSaveFailed = 2012;  // go on although the tank could not be saved?
constexpr i16 kQuestionFemaleEvents = 2023;
constexpr i16 kNoteLoadFailed = 3011;
// The write-back after an opening's catch-up failed: the tank opens either way, so nothing is
// asked.
constexpr i16 kNoteLoadSaveFailed = 3025;

// Fills a newly created and opened aquarium file: marker, version, header, tank record, the
// feeder, filter, heater and light templates of the engine's data file, fresh water for the tank
// size, in the English edition two foods and four medicines, and the default backdrop 'BAPC'
// 4010; then writes the file back in one step.
// 0, or the first failure (a template missing from every open file gives 3).
i16 Create_Aquarium_File(i16 file, toolbox::Point16 top_left, toolbox::Point16 bottom_right);
// The aquarium record for a new tank (clock now, both rectangles the tank, speed 1.0), added as
// 'AQUA' 400.
i16 Write_New_Aquarium_Record(i16 file, toolbox::Point16 top_left, toolbox::Point16 bottom_right);
// Fresh tap water at 26 degrees for the tank's size, added as 'Watr' 400.
i16 Create_New_Water(i16 file, toolbox::Point16 top_left, toolbox::Point16 bottom_right);
// The tank's volume for its size in pixels: whole units of 72 pixels times 0.254 each way, the
// depth twice the width.
double New_Tank_Volume(const toolbox::Rect16& tank);

// Fills the file of `record` (created and opened by the caller) and loads it. A failure to fill
// it shows stop alert 1053 and is returned; otherwise the result of Open_Aquarium_File.
i16 New_Aquarium_File(const disk::File_Record& record, toolbox::Point16 top_left,
                      toolbox::Point16 bottom_right);

// Loads the aquarium of `record` (whose file the caller has opened) with set-up progress: the
// simulation is reset, the record becomes the open aquarium's, the file is loaded, caught up
// with the clock and written back. 0; -1 cancelled; 4001 stopped; or an error. On failure the
// world is disposed and reset (note 3011); the file stays open for the caller to close.
i16 Open_Aquarium_File(const disk::File_Record& record);
// The loading sequence itself on the open aquarium's file.
i16 Load_Aquarium();

// Writes every changed record of the open aquarium back into its file. Every step runs even
// when an earlier one failed; the first error is returned. A record whose write failed keeps its
// changed flag, so the next write-back tries it again.
i16 Save_All_Records();
// The same write-back, but the new file's sync is left to a thread of its own, so the caller does
// not wait for the disk: reads see the new content at once and the file at its path keeps its
// previous content, whole, until Finish_Save_All_Records (or any later write of the file)
// replaces it. The load's write-back goes this way and is finished by the worker's next turn
// (Finish_Load_Write_Back); a failed finish loses nothing, as the next write-back rewrites the
// whole file.
i16 Start_Save_All_Records();
// Finishes a write-back started by Start_Save_All_Records: 0, or the disk-full code when the
// file could not be replaced.
i16 Finish_Save_All_Records();
// The load's write-back: Start_Save_All_Records, remembered until Finish_Load_Write_Back.
i16 Start_Load_Write_Back();
// Finishes the load's write-back when one is pending; its failure asks question 2012.
void Finish_Load_Write_Back();
// Mode 1 with `run` and `save` set, its write-back started with Start_Save_All_Records.
i16 Run_And_Start_Save();
i16 Save_Aquarium_Record();
i16 Save_Water();
i16 Save_Light();
i16 Save_Food_Timer();
i16 Save_Heater();
i16 Save_Filter();
// Mode 1, the periodic run: the simulation's pass to now when `run` is set, then the write-back
// when `save` is set, whose result replaces the pass's. Other modes do nothing and give 0.
i16 Set_Run_Mode(i16 mode, u8 run, u8 save);

// When an aquarium is open: runs the simulation up to now, writes everything back and closes
// the file. A failed run keeps the tank open; a failed save asks question 2012, and the answer
// 4001 keeps the tank open. 0 when the aquarium was closed (or none was open), else the code
// that kept it open.
i16 Close_Aquarium_File();
// Closes the aquarium's resource file (writing it back) and marks the file record closed.
void Close_Tank_File();
// Foods and medicines by id, name or index (the tables pass the index): the record, corrected
// as old files need, joins its table as `slot`; no process is started. 0, the table's full code
// (20 foods, 31 medicines) or the read's code, with nothing added.
i16 Add_Food_Entry(i16 id, const u8* name, i16 index, i16& slot);
i16 Add_Drug_Entry(i16 id, const u8* name, i16 index, i16& slot);
// The same, with the process of a food lying in the tank or a medicine with a dose left; a
// process that cannot be added takes the entry out again.
i16 Load_Food_Record(i16 id, const u8* name, i16 index);
i16 Load_Drug_Record(i16 id, const u8* name, i16 index);
// Write the changed foods' 'Fd_I' and medicines' 'DrgI' (their picture count, cure mask and
// colour stay as stored); a failed write keeps the changed byte. The first error.
i16 Save_Changed_Foods();
i16 Save_Changed_Drugs();

// Does nothing; called with (-1, 0) when the engine resets its state.
inline void Idle_Hook(i16, i16) {}

}  // namespace tank
