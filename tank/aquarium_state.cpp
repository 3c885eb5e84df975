// The open aquarium's file record and the engine's data file, reached through accessors.
#include "tank/aquarium_state.h"

#include <utility>

#include "model/aquarium_file_source.h"
#include "toolbox/pstring.h"

using model::AquariumFileSource;

namespace tank {

namespace {

struct AquariumFileState {
    disk::File_Record record = disk::Reset_File_Record();
    i16 engine_data_file = -1;
    u32 tank_start_time = 0;
    plat::FileLock tank_lock;
};

// The state is built on the first call, so every accessor here finds it initialised, even one
// called while other files' statics are still being set up.
AquariumFileState& state() {
    static AquariumFileState s;
    return s;
}

}  // namespace

disk::File_Record& Aquarium_File_Record() {
    return state().record;
}

i16 Aquarium_File() {
    return state().record.file_ref;
}

AquariumFileSource& Tank_Aquarium_File_Source() {
    class OpenTankFile : public AquariumFileSource {
      public:
        // Asks for the reference at each call instead of keeping it, so the one static source
        // stays right as aquariums open and close.
        i16 open_file() override { return Aquarium_File(); }
    };
    static OpenTankFile source;
    return source;
}

void Reset_Aquarium_File_Record() {
    // Only the bookkeeping is reset; the resource file itself is not closed. Close_Tank_File
    // therefore closes it first, while the reference is still known, and the lock goes last, when
    // the record already reads as closed.
    state().record = disk::Reset_File_Record();
    state().tank_lock.release();
}

void Hold_Tank_File_Lock(plat::FileLock lock) {
    state().tank_lock = std::move(lock);
}

std::string Get_Tank_Name() {
    const auto& path = state().record.path;
    return std::string(path.view());
}

std::string Get_Tank_Place() {
    return toolbox::record_path(Get_Tank_Name());
}

void Set_Tank_Start_Time(u32 seconds) {
    state().tank_start_time = seconds;
}
u32 Get_Tank_Start_Time() {
    return state().tank_start_time;
}

void Set_Engine_Data_File(i16 file) {
    state().engine_data_file = file;
}
i16 Get_Engine_Data_File() {
    return state().engine_data_file;
}

}  // namespace tank
