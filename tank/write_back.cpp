// Writing the changed records of the open aquarium back into its file.
#include "model/world.h"
#include "simulation/catch_up.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/item_loaders.h"
#include "tank/tank_res.h"
#include "toolbox/clock.h"
#include "toolbox/res/res_file.h"
#include "model/special_objects.h"

namespace {

// Writes a record that carries a changed flag when the flag is exactly 1; the flag is cleared
// only when the write succeeded, so a failed write is tried again at the next write-back.
template <class Record>
i16 save_if_changed(Record& record, i16 (*writer)(const Record&)) {
    if (record.changed != 1) return 0;
    const i16 e = writer(record);
    if (e == 0) record.changed = 0;
    return e;
}

}  // namespace

i16 Save_Aquarium_Record() {
    return Write_Aquarium_Res(world().aquarium);
}
i16 Save_Water() {
    return Write_Water_Res(world().water);
}
i16 Save_Light() {
    return save_if_changed(world().light, Write_Light_Res);
}
i16 Save_Food_Timer() {
    return save_if_changed(world().food_timer, Write_Food_Timer_Res);
}
i16 Save_Heater() {
    return save_if_changed(world().heater, Write_Heater_Res);
}
i16 Save_Filter() {
    return save_if_changed(world().filter, Write_Filter_Res);
}

i16 Save_All_Records() {
    CurrentResFile current(Aquarium_File());
    i16 first_error = 0;
    // One record that cannot be written must not keep every later one from reaching the file.
    for (i16 (*step)() :
         {Save_Aquarium_Record, Save_Light, Save_Water, Save_Food_Timer, Save_Heater, Save_Filter,
          Save_All_Fish, Save_All_Eggs, Save_Changed_Foods, Save_Changed_Drugs,
          Save_Special_Objects_A, Save_Special_Objects_B}) {
        const i16 e = step();
        if (first_error == 0) first_error = e;
    }
    return first_error;
}

i16 Set_Run_Mode(i16 mode, u8 run, u8 save) {
    if (mode != 1) return 0;
    i16 r = run ? Run_All_Processes(Get_Current_Seconds()) : 0;
    if (save) r = Save_All_Records();
    return r;
}
