// Loading an aquarium: the tank stage, the item tables, the catch-up and the write-back after it.
#include <algorithm>
#include <functional>
#include <vector>

#include "model/files/version_files.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/world.h"
#include "platform/file.h"
#include "presentation/scene_objects.h"
#include "presentation/sprite_sets.h"
#include "presentation/tank_picture.h"
#include "presentation/tank_window_port.h"
#include "presentation/tank_world.h"
#include "simulation/catch_up.h"
#include "simulation/groups/group_membership.h"
#include "simulation/process_tick.h"
#include "simulation/special/letters.h"
#include "simulation/special/resting_fish.h"
#include "simulation/staged/growth_stages.h"
#include "simulation/staged/relations.h"
#include "simulation/swim_zones.h"
#include "tank/ambient_sound.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/item_loaders.h"
#include "tank/pending_move.h"
#include "tank/special_loading.h"
#include "tank/tank_res.h"
#include "toolbox/bytes.h"
#include "toolbox/clock.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/os_error.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/res/res_map.h"
#include "toolbox/result_codes.h"

using toolbox::Begin_Load_Progress;
using toolbox::Count_Cur_File_Res;
using toolbox::Count_Res;
using toolbox::CurrentResFile;
using toolbox::End_Load_Progress;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Res_Error;
using toolbox::Is_Write_Refusal;
using toolbox::kCodeCancelled;
using toolbox::kCodeGenesFailed;
using toolbox::kCodeOutOfMemory;
using toolbox::kCodeStopped;
using toolbox::Map_Os_Error;
using toolbox::Report_Error;
using toolbox::Report_Progress;
using toolbox::Res_Type;
using toolbox::ResTransaction;
using toolbox::Set_Random_Seed;
using toolbox::Touch_LMCh_Res;

using sim::Add_Filter_Process;
using sim::Add_Heater_Process;
using sim::Add_Tank_Process;
using sim::Arm_All_Timed_Letters;
using sim::Catch_Up_Simulation;
using sim::Place_Resting_Fish;
using sim::Relink_Egg_Guards;
using sim::Relink_Guarding_Fish;
using sim::Restore_Loaded_Groups;
using sim::Rezone_All_Species;
using sim::Update_Fish_Stages;

using model::Dispose_World;
using model::Light_Record;
using model::Remove_Processes_Of;
using model::Reset_Simulation;
using model::Start_Tank_Display;
using model::World;
using model::world;
using toolbox::Load_Tank_Cursor;
using toolbox::Set_Cursor_Res;

namespace tank {

using presentation::Build_Tank_Picture;
using presentation::Init_Female_Fish_Events;
using presentation::Invalidate_Tank;
using presentation::New_Filter_Scene_Object;
using presentation::Open_Tank_World;
using presentation::Set_Sprite_Types_Loading;

namespace {

// Progress stages of the load.
constexpr i16 kStageTank = 1;
constexpr i16 kStageFishTypes = 2;
constexpr i16 kStageEggs = 3;
constexpr i16 kStageFish = 4;
constexpr i16 kStagePlantTypes = 5;
constexpr i16 kStagePlants = 6;
constexpr i16 kStageAccessories = 7;
constexpr i16 kStageDrugs = 8;
constexpr i16 kStageFoods = 9;

constexpr i16 kGenesAlertCode = 2;
constexpr i16 kCodeResFileDamaged = 72;
constexpr i16 kProcessKindFilter = 3;
constexpr i16 kFirstSicknessId = 400;
constexpr i16 kLastSicknessId = 407;

// One table of the aquarium: its stage, how its records are counted, its item loader and the
// question asked when one item fails.
struct TableLoad {
    i16 stage;
    Res_Type info_type;
    bool count_in_aquarium_only;  // else over every open file
    i16 question;
    bool genes_checked;  // fish and clutches: a failed genes check stops the load
    std::function<i16(i16 index)> load_item;
};

// The shared pattern of the table loaders: report the stage, then every record by index, the
// stage again after each. 0, -1 cancelled, 4001 stopped.
i16 load_table(const TableLoad& t) {
    if (Report_Progress(t.stage) != 0) return kCodeCancelled;
    i16 count = 0;
    if (t.count_in_aquarium_only) {
        CurrentResFile current(Aquarium_File());
        count = Count_Cur_File_Res(t.info_type);
    } else {
        count = Count_Res(t.info_type);
    }
    for (i16 index = 1; index <= count; ++index) {
        const i16 e = t.load_item(index);
        if (e == kCodeStopped) return kCodeStopped;
        if (e == kCodeOutOfMemory) return Report_Error(kAlertOutOfMemory, kCodeOutOfMemory, 0);
        if (e == kCodeGenesFailed && t.genes_checked) {
            return Report_Error(kCodeGenesFailed, kGenesAlertCode, 0);
        }
        if (e != 0 && Report_Error(t.question, e, 0) == kCodeStopped) return kCodeStopped;
        if (Report_Progress(t.stage) != 0) return kCodeCancelled;
    }
    return 0;
}

// One step of the tank stage: the stage reported first, the step's own alert on failure.
i16 tank_step(i16 alert, const std::function<i16()>& step) {
    if (Report_Progress(kStageTank) != 0) return kCodeCancelled;
    const i16 e = step();
    if (e == 0) return 0;
    if (e != kCodeStopped && alert != 0) Report_Error(alert, e, 0);
    return kCodeStopped;
}

i16 load_light() {
    Light_Record& light = world().light;
    const i16 e = Read_Light_Res(light);
    if (e != 0) return e;
    // Every load restarts the light's plant-effect period at the time of opening.
    light.switch_stamp = Get_Current_Seconds();
    light.changed = 1;
    return Save_Light();
}

i16 load_filter() {
    World& w = world();
    if (i16 e = Read_Filter_Res(w.filter); e != 0) return e;
    if (i16 e = Add_Filter_Process(); e != 0) return e;
    const i16 e = New_Filter_Scene_Object(w.filter);
    if (e != 0) Remove_Processes_Of(kProcessKindFilter, 0);
    return e;
}

i16 load_heater() {
    if (i16 e = Read_Heater_Res(world().heater); e != 0) return e;
    return Add_Heater_Process();
}

i16 load_water() {
    if (i16 e = Read_Water_Res(world().water); e != 0) return e;
    return Add_Tank_Process();
}

i16 load_tank_stage() {
    World& w = world();
    if (i16 e = tank_step(kAlertLoadFailed, [&] { return Read_Aquarium_Res(w.aquarium); }); e) {
        return e;
    }
    if (i16 e = tank_step(0, [] { return Open_Tank_World() == 0 ? 0 : kCodeStopped; }); e) {
        return e;
    }
    if (i16 e = tank_step(kAlertWaterFailed, load_water); e) return e;
    if (i16 e = tank_step(kAlertLightFailed, load_light); e) return e;
    if (i16 e = tank_step(kAlertFeederFailed, [&] { return Read_Food_Timer_Res(w.food_timer); });
        e) {
        return e;
    }
    // The pathogens end at the first missing id; one that is there but cannot be read stops the
    // load: the fish sick with it would be loaded, and written back, healthy.
    if (i16 e = tank_step(kAlertLoadFailed,
                          [] {
                              for (i16 id = kFirstSicknessId; id <= kLastSicknessId; ++id) {
                                  const i16 e = Load_Sickness(id);
                                  if (toolbox::Res_Not_There(e)) break;
                                  if (e != 0) return e;
                              }
                              return i16{0};
                          });
        e) {
        return e;
    }
    if (i16 e = tank_step(kAlertFilterFailed, load_filter); e) return e;
    if (i16 e = tank_step(kAlertHeaterFailed, load_heater); e) return e;
    return Build_Tank_Picture(Get_Engine_Data_File());
}

i16 load_fish_and_eggs() {
    // Fish types and clutches draw from their species' own sprite sets while they load.
    Set_Sprite_Types_Loading(true);
    i16 e =
        load_table({kStageFishTypes, Four_CC("FsTI"), true, 2003, false, Load_Fish_Type_Record});
    if (e == 0) e = load_table({kStageEggs, Four_CC("EggI"), true, 2007, true, Load_Egg_Record});
    Set_Sprite_Types_Loading(false);
    if (e != 0) return e;
    if (i16 e = load_table({kStageFish, Four_CC("FshI"), true, 2004, true, Load_Fish_Record}); e) {
        return e;
    }
    // Zones are not stored: each load chooses them afresh once the fish are counted. A zone
    // process that does not fit leaves that species' zone still.
    Rezone_All_Species();
    Restore_Loaded_Groups();
    // The staged fish's relations are relinked after the groups: guards without a father end,
    // carried clutches and young find their father again.
    Relink_Egg_Guards();
    Relink_Guarding_Fish();
    if (const i16 e = Init_Female_Fish_Events();
        e != 0 && Report_Error(kQuestionFemaleEvents, e, 0) == kCodeStopped) {
        return kCodeStopped;
    }
    Place_Resting_Fish();
    return 0;
}

// Whether every record that the stored map of the file at `path` names lies within the file's
// data. A record whose length word runs past the data can be neither read nor copied, and the
// write-back copies every record, so every save of such a file would fail. A file that cannot be
// read here has already been read by the resource manager, which judges it. The length words are
// read in ascending order through one window of the file: a read each would cost a tank of a few
// hundred records as many system calls.
bool records_intact(std::string_view path) {
    namespace rm = toolbox::resmap;
    constexpr u64 kWindowBytes = 64 * 1024;
    auto file = plat::File::open(std::string(path), plat::OpenMode::Read);
    u8 header[rm::kHeaderSize];
    const auto file_size = file ? file->size() : std::nullopt;
    if (!file_size || !file->read_at(0, header)) return true;
    const u64 data_end = u64{rm::kDataOffset} + bytes::load_u32_le(header + 8);
    rm::Map map(bytes::load_u32_le(header + 12));
    if (map.size() < rm::kMapHeaderSize ||
        !file->read_at(bytes::load_u32_le(header + 4), map) || !rm::validate(map)) {
        return true;
    }
    std::vector<i32> offsets;
    rm::for_each_ref(map, [&](size_t, size_t r) {
        offsets.push_back(rm::ref_data_offset(map, r));
        return false;
    });
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // Length words past the end of the file cannot be read, as those past the data.
    const u64 readable_end = std::min(data_end, *file_size);
    std::vector<u8> window;
    u64 window_at = 0;
    for (const i32 offset : offsets) {
        const u64 at = u64{rm::kDataOffset} + static_cast<u64>(std::max(offset, 0));
        if (offset < 0 || at + 4 > readable_end) return false;
        if (at + 4 > window_at + window.size()) {
            window.resize(std::min(kWindowBytes, readable_end - at));
            window_at = at;
            if (!file->read_at(at, window)) return false;
        }
        if (bytes::load_u32_le(window.data() + (at - window_at)) > data_end - at - 4) return false;
    }
    return true;
}

// Loaders by id, name or index: the loaders of the tables take the index-th record.
std::function<i16(i16)> by_index(i16 (*loader)(i16, const u8*, i16)) {
    return [loader](i16 index) { return loader(0, nullptr, index); };
}

// A load stopped by a write the file or the disk refused says so; it is not a damaged file.
i16 report_load_failure(i16 code) {
    return Report_Error(Is_Write_Refusal(code) ? kAlertTankNotWritable : kAlertLoadFailed, code, 0);
}

}  // namespace

i16 Load_Aquarium() {
    const i16 file = Aquarium_File();
    if (i16 e = Touch_LMCh_Res(file); e != 0) return report_load_failure(e);
    {
        CurrentResFile current(file);
        const i16 v =
            files::Check_Version_Res(disk::kAquariumVersionType, disk::kAquariumVersionId);
        if (v != 0) return Report_Error(kAlertLoadFailed, v, 0);
    }
    if (!records_intact(Aquarium_File_Record().path.view()))
        return Report_Error(kAlertLoadFailed, kCodeResFileDamaged, 0);
    // A move to or from an item file that a process ended half-way is finished first, so that
    // the tables load the fish where it lives.
    if (i16 e = Settle_Pending_Moves(); e != 0) return report_load_failure(e);
    // What the load stores itself (the light's new period, records it derives or converts, a
    // gift, a changed look) reaches the file in one step: the write-back after the catch-up; a
    // load that stops before then leaves the file exactly as it was.
    ResTransaction derived(file);
    if (i16 e = load_tank_stage(); e != 0) return e;
    if (i16 e = load_table({kStageAccessories, Four_CC("AccI"), false, 2009, false,
                            by_index(Load_Accessory_Record)});
        e) {
        return e;
    }
    if (i16 e = After_Accessories_Loaded(); e != 0) return e;
    if (i16 e = load_fish_and_eggs(); e != 0) return e;
    After_Fish_Loaded();
    if (i16 e = load_table(
            {kStagePlantTypes, Four_CC("PlTI"), false, 2005, false, by_index(Load_Plant_Type)});
        e) {
        return e;
    }
    if (i16 e =
            load_table({kStagePlants, Four_CC("PlPI"), false, 2006, false, by_index(Load_Plant)});
        e) {
        return e;
    }
    if (i16 e = load_table(
            {kStageDrugs, Four_CC("DrgI"), true, 2008, false, by_index(Load_Drug_Record)});
        e) {
        return e;
    }
    if (i16 e = load_table(
            {kStageFoods, Four_CC("Fd_I"), true, 2010, false, by_index(Load_Food_Record)});
        e) {
        return e;
    }
    if (i16 e = Arm_All_Timed_Letters(); e != 0) return e;
    // The write-back after the catch-up rewrites the whole file, and this change with it: the
    // file keeps its old content until then, and a load killed meanwhile derives the same again
    // at the next opening. A dated gift is committed now: the installation's marker, which
    // outlives the aquarium, must not be stored before the gift is.
    const bool committed =
        Dated_Gift_Marker_Due() ? derived.commit() : derived.leave_to_write_back();
    if (!committed) return report_load_failure(Map_Os_Error(Get_Res_Error()));
    if (i16 e = Mark_Given_Dated_Gift(); e != 0) return e;
    const i16 caught_up = Catch_Up_Simulation();
    // The new file's sync runs beside the rest of the load and the first turns of the worker,
    // which finishes the write-back; the file keeps its previous content, whole, until then.
    const i16 saved = Start_Load_Write_Back();
    if (saved != 0) Report_Error(kNoteLoadSaveFailed, saved, 0);
    if (caught_up != 0) return caught_up;
    After_Catch_Up();
    // A stage whose frames cannot be had was reported when the fish aged into it at load; the
    // fish stays on the frames it has.
    Update_Fish_Stages();
    // The whole tank is drawn once and the animation starts from the beginning of its lists.
    if (Start_Tank_Display() != 0) return kCodeCancelled;
    After_Tank_Shown();
    Register_All_Fish();
    Register_All_Eggs();
    return 0;
}

i16 Open_Aquarium_File(const disk::File_Record& record) {
    Reset_Simulation();
    Set_Random_Seed(Get_Current_Seconds());
    Aquarium_File_Record() = record;
    Begin_Load_Progress();
    const i16 r = Load_Aquarium();
    End_Load_Progress();
    if (r == 0) {
        Set_Tank_Start_Time(Get_Current_Seconds());
        Invalidate_Tank();
        Start_Ambient_Sound();
        // The load's busy cursor stopped before the tank cursor existed: it is shown now.
        Set_Cursor_Res(Load_Tank_Cursor());
        return 0;
    }
    Report_Error(kNoteLoadFailed, 2, 0);
    Dispose_World();
    Reset_Simulation();
    Invalidate_Tank();
    return r;
}

}  // namespace tank
