// Writing the changed records of the open aquarium back into its file.
#include "model/world.h"
#include "simulation/catch_up.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/item_loaders.h"
#include "tank/tank_res.h"
#include "toolbox/clock.h"
#include "toolbox/errors.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_file.h"
#include "model/special_objects.h"

using toolbox::CurrentResFile;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Res_Error;
using toolbox::Map_Os_Error;
using toolbox::Report_Error;
using toolbox::Res_Write_Failure;
using toolbox::ResWriteBatch;
using toolbox::Settle_Res_File;

using sim::Run_All_Processes;

using model::Egg_Record;
using model::Fish_Record;
using model::Save_Special_Objects_A;
using model::Save_Special_Objects_B;
using model::World;
using model::world;

namespace tank {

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

// The changed bytes that a failed write-back gives back: those of the fish, clutches, foods and
// medicines (the light, feeder, heater and filter lose theirs whatever the write gave).
class KeptChangedFlags {
  public:
    explicit KeptChangedFlags(World& w) : w_(w) {
        for (i16 i = 0; i < w.fish.count(); ++i)
            if (const Fish_Record* f = w.fish.get(i); f && f->changed == 1) fish_.push_back(i);
        for (i16 i = 0; i < w.eggs.count(); ++i)
            if (const Egg_Record* e = w.eggs.get(i)) eggs_.push_back({i, e->changed, e->picture_changed});
        for (i16 i = 0; i < w.foods.count(); ++i)
            if (w.foods[i].changed == 1) foods_.push_back(i);
        for (i16 i = 0; i < w.drugs.count(); ++i)
            if (w.drugs[i].changed == 1) drugs_.push_back(i);
    }
    void give_back() const {
        for (i16 i : fish_)
            if (Fish_Record* f = w_.fish.get(i)) f->changed = 1;
        for (const EggFlags& flags : eggs_) {
            Egg_Record* e = w_.eggs.get(flags.index);
            if (e == nullptr) continue;
            if (flags.changed == 1) e->changed = 1;
            if (flags.picture_changed == 1) e->picture_changed = 1;
        }
        for (i16 i : foods_)
            if (i < w_.foods.count()) w_.foods[i].changed = 1;
        for (i16 i : drugs_)
            if (i < w_.drugs.count()) w_.drugs[i].changed = 1;
    }

  private:
    struct EggFlags {
        i16 index;
        u8 changed;
        u8 picture_changed;
    };
    World& w_;
    std::vector<i16> fish_, foods_, drugs_;
    std::vector<EggFlags> eggs_;
};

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

namespace {

// Set while the load's write-back waits to be finished.
bool g_load_write_back_pending = false;

// The records are gathered and reach the file in one rewrite: a crash or a failure leaves the file
// as the last write-back made it, and every record whose write failed keeps its changed byte.
i16 save_all_records(bool in_background) {
    // A pending load's write-back is finished (or, failed, made good) by this one.
    g_load_write_back_pending = false;
    CurrentResFile current(Aquarium_File());
    const KeptChangedFlags kept(world());
    ResWriteBatch batch(Aquarium_File());
    i16 first_error = 0;
    // One record that cannot be written must not keep every later one from reaching the file.
    for (i16 (*step)() :
         {Save_Aquarium_Record, Save_Light, Save_Water, Save_Food_Timer, Save_Heater, Save_Filter,
          Save_All_Fish, Save_All_Eggs, Save_Changed_Foods, Save_Changed_Drugs,
          Save_Special_Objects_A, Save_Special_Objects_B}) {
        const i16 e = step();
        if (first_error == 0) first_error = e;
    }
    if (!(in_background ? batch.commit_in_background() : batch.commit())) {
        kept.give_back();
        if (first_error == 0) first_error = Map_Os_Error(Res_Write_Failure());
    }
    return first_error;
}

}  // namespace

i16 Save_All_Records() {
    return save_all_records(false);
}

i16 Start_Save_All_Records() {
    return save_all_records(true);
}

i16 Finish_Save_All_Records() {
    const i16 file = Aquarium_File();
    if (file <= 0 || Settle_Res_File(file)) return 0;
    Get_Res_Error();
    return Map_Os_Error(Res_Write_Failure());
}

i16 Start_Load_Write_Back() {
    const i16 saved = Start_Save_All_Records();
    g_load_write_back_pending = true;
    return saved;
}

void Finish_Load_Write_Back() {
    if (!g_load_write_back_pending) return;
    g_load_write_back_pending = false;
    if (const i16 e = Finish_Save_All_Records(); e != 0) Report_Error(kNoteLoadSaveFailed, e, 0);
}

i16 Run_And_Start_Save() {
    Run_All_Processes(Get_Current_Seconds());
    return Start_Save_All_Records();
}

i16 Set_Run_Mode(i16 mode, u8 run, u8 save) {
    if (mode != 1) return 0;
    i16 r = run ? Run_All_Processes(Get_Current_Seconds()) : 0;
    if (save) r = Save_All_Records();
    return r;
}

}  // namespace tank
