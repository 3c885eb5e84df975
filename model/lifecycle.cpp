// Appending records, the world reset and the world disposal.
#include "model/lifecycle.h"

#include "model/tank_access.h"
#include "model/world_services.h"
#include "toolbox/clock.h"
#include "toolbox/host_services.h"

using toolbox::Get_Ticks;
using toolbox::OsErr;
using toolbox::Point16;
using toolbox::Report_Progress;
using toolbox::Set_Sim_Speed_Source;
using toolbox::SimSpeedSource;

namespace model {

// Carries the shared world through its stages: records are appended, everything returns to a
// starting state, the display starts, and owned references are released. Dispose_World empties
// entries but leaves the table counts standing, so Reset_Simulation must follow to clear the
// tables themselves. Start_Tank_Display needs a filled world, because it redraws from the
// aquarium's tank rectangle. The disposers for single entries look a slot up with get() first, so
// an index whose entry is already gone changes nothing.
OsErr Add_Fish_Record(const Fish_Record& record, i16& out_index) {
    return world().fish.append(record, out_index);
}

OsErr Add_Egg_Record(const Egg_Record& record, i16& out_index) {
    return world().eggs.append(record, out_index);
}

OsErr Add_Species_Record(const Species_Record& record, i16& out_index) {
    return world().species.append(record, out_index);
}

OsErr Add_Plant_Type_Record(const Plant_Type_Record& record, i16& out_index) {
    return world().plant_types.append(record, out_index);
}

OsErr Add_Plant_Record(const Plant_Record& record, i16& out_index) {
    return world().plants.append(record, out_index);
}

OsErr Add_Accessory_Record(const Accessory_Record& record, i16& out_index) {
    return world().accessories.append(record, out_index);
}

OsErr Add_Food_Record(const Food_Record& record, i16& out_index) {
    return world().foods.append(record, out_index);
}

OsErr Add_Drug_Record(const Drug_Record& record, i16& out_index) {
    return world().drugs.append(record, out_index);
}

void Reset_Run_State() {
    world().run.periodic_stamp = Get_Ticks();
}

namespace {

// Shared by the reset and the display start, so the cursors begin again once a load has refilled
// the lists they walk.
void reset_animation_pacing(TankDisplayState& display) {
    display.sprite_cursor = 1;  // entry 0 of the scene list is the tank background
    display.food_piece_cursor = 0;
    display.dropped_item_cursor = 0;
    display.last_pass.fill(0);
    display.rest_interval = 5;
    display.drop_requested = false;
}

// The world's own speed.
class WorldSpeed : public SimSpeedSource {
  public:
    double sim_speed() override { return Get_Sim_Speed(); }
};
// Has static storage because the toolbox is handed its address and may ask for the speed long
// after Reset_Simulation has returned.
WorldSpeed g_world_speed;

// The step is a pointer to a member function, which lets reset and dispose share one walk; places
// holding no part are skipped.
void for_each_part(World& w, void (WorldPart::*step)()) {
    for (auto& part : w.parts) {
        if (part) (part.get()->*step)();
    }
}

}  // namespace

OsErr Reset_Simulation() {
    World& w = world();
    // The toolbox converts calendar time to simulated minutes at this world's speed.
    Set_Sim_Speed_Source(&g_world_speed);
    Reset_Run_State();
    Init_Aquarium_Record(w.aquarium);
    w.tank_picture = nullptr;
    Init_Food_Timer_Record(w.food_timer);
    Init_Filter_Record(w.filter);
    Init_Heater_Record(w.heater);
    Init_Light_Record(w.light);
    Clear_Water_Record(w.water);
    for (auto& slot : w.sicknesses) Init_Sickness_Slot(slot);
    // Find_Sickness_Index scans no further than this count, so zero makes it find nothing whatever
    // the slots hold.
    w.sickness_count = 0;
    w.species.clear();
    w.fish.clear();
    w.eggs.clear();
    w.plant_types.clear();
    w.plants.clear();
    w.accessories.clear();
    w.drugs.clear();
    w.foods.clear();
    w.scene.clear();
    reset_animation_pacing(w.display);
    w.processes.clear();
    w.food_pieces.clear();
    w.tablets.clear();
    w.display.window_port = nullptr;
    w.display.work_offscreen = nullptr;
    w.display.still_layer = nullptr;
    w.display.scroll_origin = Point16{};
    w.display.update_region = nullptr;
    w.pending_gift = kNoIndex;
    // The parts come last, so a part's reset already sees empty tables and initial records.
    for_each_part(w, &WorldPart::reset);
    return 0;
}

OsErr Start_Tank_Display() {
    World& w = world();
    constexpr i16 kProgressStartDisplay = 11;
    // A non-zero answer leaves before the region, the picture or the pacing has been touched.
    if (const i16 answer = Report_Progress(kProgressStartDisplay)) return answer;
    // When the service yields no region, the existing reference is kept and the start goes on,
    // still returning 0.
    if (RegionRef region = tank_picture_services().new_region())
        w.display.update_region = std::move(region);
    Redraw_Tank_Area(w.aquarium.tank_rect);
    reset_animation_pacing(w.display);
    return 0;
}

// The second bound keeps a count larger than the array from running past its end. The count itself
// is not lowered, so a repeated call merely clears null references again.
void Free_Picture_List(Picture_List& list) {
    for (i16 i = 0; i < list.count && i < kPictureListSize; ++i) {
        list.entries[i].picture = nullptr;
    }
}

// Drops only this reference. The picture is a shared pointer, so its disposer runs when the last
// copy lets go.
void Dispose_Picture_Entry(OffscreenRef& picture) {
    picture = nullptr;
}

void Dispose_Fish_Type_Sprites(SpriteBlock& block) {
    block.baby = nullptr;
    block.adult = nullptr;
}

void Dispose_Fish(i16 fish_index) {
    FishTable& fish = world().fish;
    if (Fish_Record* record = fish.get(fish_index)) {
        record->care_record = nullptr;
        fish.dispose(fish_index);
    }
}

void Dispose_Egg(i16 egg_index) {
    EggTable& eggs = world().eggs;
    if (Egg_Record* record = eggs.get(egg_index)) {
        Dispose_Picture_Entry(record->picture);
        eggs.dispose(egg_index);
    }
}

void Dispose_Species(i16 species_index) {
    SpeciesTable& species = world().species;
    if (Species_Record* record = species.get(species_index)) {
        Dispose_Fish_Type_Sprites(record->sprites);
        // The leading picture lies in the same sprite block, but Dispose_Fish_Type_Sprites clears
        // only the two groups, so it is released separately.
        Dispose_Picture_Entry(record->sprites.leading_picture);
        record->zone.reset();
        record->egg_stage_days.clear();
        species.dispose(species_index);
    }
}

void Dispose_Plant_Type(i16 plant_type_index) {
    PlantTypeTable& types = world().plant_types;
    if (Plant_Type_Record* record = types.get(plant_type_index)) {
        Free_Picture_List(record->pictures);
        // This second list is optional. Its pictures are released through it first, since they can
        // no longer be reached from the record once the reference is null.
        if (record->animation_pictures) {
            Free_Picture_List(*record->animation_pictures);
            record->animation_pictures = nullptr;
        }
        types.dispose(plant_type_index);
    }
}

void Dispose_Process(i16 list_index) {
    if (world().processes.get(list_index)) world().processes.dispose(list_index);
}

void Dispose_Scene_Object(i16 list_index) {
    if (world().scene.get(list_index)) world().scene.dispose(list_index);
}

void Dispose_Food_Piece(i16 list_index) {
    if (world().food_pieces.get(list_index)) world().food_pieces.dispose(list_index);
}

namespace {

// Walking upwards reaches each entry once, because disposing empties a slot without closing the
// gap or lowering the count.
template <class Table>
void dispose_handles(Table& table) {
    for (i16 i = 0; i < table.count(); ++i) table.dispose(i);
}

}  // namespace

OsErr Dispose_World() {
    World& w = world();
    // Accessories, like the foods further down, give up only their pictures here; the records stay
    // in place until the reset clears their tables.
    for (i16 i = 0; i < w.accessories.count(); ++i) Free_Picture_List(w.accessories[i].pictures);
    Dispose_Picture_Entry(w.tank_picture);
    for (i16 i = 0; i < w.eggs.count(); ++i) Dispose_Egg(i);
    Dispose_Picture_Entry(w.filter.working_picture);
    Free_Picture_List(w.filter.pictures);
    for (i16 i = 0; i < w.species.count(); ++i) Dispose_Species(i);
    for (i16 i = 0; i < w.fish.count(); ++i) Dispose_Fish(i);
    for (i16 i = 0; i < w.foods.count(); ++i) Free_Picture_List(w.foods[i].pictures);
    for (i16 i = 0; i < w.plant_types.count(); ++i) Dispose_Plant_Type(i);
    dispose_handles(w.plants);
    for (i16 i = 0; i < w.processes.count(); ++i) Dispose_Process(i);
    for (i16 i = 0; i < w.scene.count(); ++i) Dispose_Scene_Object(i);
    for (i16 i = 0; i < w.food_pieces.count(); ++i) Dispose_Food_Piece(i);
    dispose_handles(w.tablets);
    Dispose_Picture_Entry(w.display.window_port);
    Dispose_Picture_Entry(w.display.work_offscreen);
    w.display.still_layer = nullptr;
    w.display.update_region = nullptr;
    // Reset_Simulation does not itself touch the work regions, the shuffle stamp or the tick
    // clock, so they are returned to their empty state here.
    w.display.work_regions.fill(nullptr);
    w.display.shuffle_stamp = 0;
    w.display.tick_clock = 0;
    // Parts are disposed after the tables, so a part's dispose must not count on finding fish,
    // species or scene entries.
    for_each_part(w, &WorldPart::dispose);
    return 0;
}

// Gaps are reused: with 200 and 220 taken, 200 is rejected and 210 is returned. The last candidate
// tried is 31990, and the step to 32000 ends the loop while still within the i16 range.
i16 New_Object_Id() {
    const AccessoryTable& table = world().accessories;
    for (i16 id = kFirstAccessoryId; id < kMaxAccessoryId; id += kAccessoryIdStep) {
        bool taken = false;
        for (i16 i = 0; i < table.count() && !taken; ++i) taken = table[i].id == id;
        if (!taken) return id;
    }
    return kMaxAccessoryId;
}

}  // namespace model
