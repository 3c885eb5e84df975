// Closing the aquarium: a last simulation run, the write-back, then the file and the world.
#include "model/lifecycle.h"
#include "simulation/catch_up.h"
#include "tank/ambient_sound.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/errors.h"
#include "toolbox/res/res_file.h"

using toolbox::Close_Res_File;
using toolbox::Get_Res_Error;
using toolbox::kCodeStopped;
using toolbox::Report_Error;

using sim::Run_Simulation_Once;

using model::Dispose_World;
using model::Reset_Simulation;
using toolbox::Free_Tank_Cursor;
using toolbox::kBusyCursorFirstId;
using toolbox::kBusyCursorFrames;
using toolbox::Spin_Busy_Cursor;
using toolbox::Start_Busy_Cursor;
using toolbox::Stop_Busy_Cursor;

namespace tank {

void Close_Tank_File() {
    const i16 file = Aquarium_File();
    // Closing comes before the reset, which overwrites the reference with -1 and releases the
    // lock. The other way round, the lock would be gone while the file was still being written
    // back.
    if (file > 0) Close_Res_File(file);
    Get_Res_Error();
    Reset_Aquarium_File_Record();
}

i16 Close_Aquarium_File() {
    if (Aquarium_File() <= 0) return 0;
    Start_Busy_Cursor(kBusyCursorFrames, kBusyCursorFirstId);
    // The run comes before the save so that the records written include its changes. If it fails,
    // nothing has been saved or closed yet.
    if (const i16 run = Run_Simulation_Once(); run != 0) {
        Stop_Busy_Cursor();
        return run;
    }
    const i16 saved = Save_All_Records();
    // The question is asked only when the save failed. Any answer but 4001 goes on closing, even
    // though some records may not have been written.
    if (saved != 0 && Report_Error(kQuestionSaveFailed, saved, 1) == kCodeStopped) {
        Stop_Busy_Cursor();
        return kCodeStopped;
    }
    Close_Tank_File();
    Spin_Busy_Cursor();
    Stop_Ambient_Sound();
    Spin_Busy_Cursor();
    Dispose_World();
    Reset_Simulation();
    Spin_Busy_Cursor();
    Free_Tank_Cursor();
    Stop_Busy_Cursor();
    return 0;
}

}  // namespace tank
