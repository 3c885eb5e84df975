// The frame sets of the growth stages: fourteen picture lists per stage, loaded from the
// fourteen frame files in the engine's folder when the first fish enters a stage and freed when
// the last leaves it; and the frame a staged fish shows in each kind of move.
#pragma once

#include <array>
#include <string>

#include "model/item_records.h"
#include "model/list_records.h"
#include "simulation/staged/stage_frame_plan.h"
#include "toolbox/types.h"

namespace sim {

constexpr int kStageSlots = 7;  // stage values 0..6

using Stage_Frame_Set = std::array<model::Picture_List, kStageLists>;

// Where the frame files are read from: the engine's folder with its trailing separator.
void Set_Stage_File_Folder(std::string folder);
// Opens the fourteen files: 0, or -1 when one is missing (those opened are closed again).
i16 Open_Aw_Files();
void Close_Aw_Files();

// One more holder of the stage's set, loading it when it had none: the load's result (0 when
// already loaded). The holder is counted also when the load fails.
i16 Acquire_Stage_Frames(i16 stage);
// One holder less; the last frees the set. Always 0.
i16 Release_Stage_Frames(i16 stage);
// Loads the stage's lists into its slot: 0, 18 (no memory), -1 (a frame file missing) or the
// picture loader's code (23 when a list finds no picture).
i16 Load_Stage_Frames(i16 stage);
// Frees the slot's set (its count stays).
void Free_Stage_Frames(i16 stage);
// Whether a load of the stage failed since the world was last reset.
bool Stage_Frames_Failed(i16 stage);

// The slot's holder count and its set (null when not loaded), for the display and tests.
u16 Stage_Frame_Count(i16 stage);
const Stage_Frame_Set* Stage_Frames(i16 stage);

// The frame a staged fish shows (null: nothing to draw, also when the list is shorter than the
// entry asked for).
model::OffscreenRef Staged_Pause_Frame(const model::Scene_Object& object);
model::OffscreenRef Staged_Swim_Frame(const model::Scene_Object& object);
model::OffscreenRef Staged_Turn_Frame(const model::Scene_Object& object);
model::OffscreenRef Staged_Float_Frame(const model::Scene_Object& object);

// The rect of the picture at the fish's size, centred on the object's point; without a picture
// the stage's frame rectangle stands for it.
toolbox::Rect16 Staged_Sprite_Rect(const model::Scene_Object& object,
                                   const model::OffscreenRef& picture);

// Installs the frame cache into the world (its reset empties it, its disposal frees the sets),
// the stage speed block into the model and the frame files' folder.
void Bind_Staged_Fish(std::string engine_folder);
void Unbind_Staged_Fish();

}  // namespace sim
