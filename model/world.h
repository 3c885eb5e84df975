// The state of the one open aquarium: every record table, the tank-wide records and the lists,
// reached through world() under the engine lock.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "model/basic_types.h"
#include "model/fish_records.h"
#include "model/item_records.h"
#include "model/list_records.h"
#include "model/tables.h"
#include "model/tank_records.h"

namespace model {

using FishTable = HandleTable<Fish_Record, 256, kErrFishFull>;
using EggTable = HandleTable<Egg_Record, 256, kErrEggsFull>;
using SpeciesTable = HandleTable<Species_Record, 32, kErrSpeciesFull>;
using PlantTypeTable = HandleTable<Plant_Type_Record, 128, kErrPlantTypesFull>;
using PlantTable = HandleTable<Plant_Record, 256, kErrPlantsFull>;
using AccessoryTable = InlineTable<Accessory_Record, 256, kErrAccessoriesFull>;
using FoodTable = InlineTable<Food_Record, 32, kErrFoodsFull>;
using DrugTable = InlineTable<Drug_Record, 32, kErrDrugsFull>;
using SceneList = HandleTable<Scene_Object, 770, kErrSceneFull>;
using ProcessList = HandleTable<Process_Entry, 2307, kErrProcessesFull>;
using FoodPieceList = HandleTable<Food_Piece, 100, kErrFoodPiecesFull>;
using TabletList = HandleTable<Drug_Tablet, 100, kErrTabletsFull>;

constexpr int kSicknessSlots = 8;

// The simulation clock's run state (catch-up and periodic runs).
struct SimulationRunState {
    u8 Catch_Up_Flag = 0;    // set while a catch-up or the close-time run is in progress
    u32 Catch_Up_Clock = 0;  // how far the catch-up has come
    u64 periodic_stamp = 0;  // ticks of the last periodic run
};

// The tank display's part of the world that the reset and the disposal handle.
struct TankDisplayState {
    // Animation pacing: the next scene entry to move (entry 0 is the background), the next
    // food piece and dropped item, and the last-pass stamps of the three lists (ticks).
    i16 sprite_cursor = 1;
    i16 food_piece_cursor = 0;
    i16 dropped_item_cursor = 0;
    std::array<u64, 3> last_pass{};
    // The animation's clock at the start of the current tick, the last depth shuffle (ticks) and
    // how many ticks a walked list rests (0 for a moment while a tap startles the fish).
    u64 tick_clock = 0;
    u64 shuffle_stamp = 0;
    i16 rest_interval = 5;
    // A drop asked by a resting fish (its left edge), served at the end of the next tick.
    bool drop_requested = false;
    i16 drop_left = 0;
    // The port of the tank window, the display's working offscreen, its scroll origin and its
    // update region.
    OffscreenRef window_port;
    OffscreenRef work_offscreen;
    // The background and the objects that stood still, which a redraw of the whole tank starts
    // from.
    StillLayerRef still_layer;
    toolbox::Point16 scroll_origin;
    RegionRef update_region;
    // Work regions of the animation, made when the tank picture is opened.
    std::array<RegionRef, 4> work_regions{};
    // The tank's copy of its gravel info: the gravel height and the depth band in pixels place
    // plants, accessories and clutches by depth. Set with the tank background; the reset leaves it.
    struct GravelInfo {
        i16 height = 0;
        i16 band = 0;
        std::array<u8, 4> kept{};
    } gravel;
};

// State owned by the higher layers (groups, special objects, pictures) that lives in the world
// and follows its reset and disposal.
// The slots run in this order, which is the order the reset and the disposal require.
enum class WorldPartSlot {
    kSocialGroups,       // the four groups, chase list, school mode, species-2800 counters
    kBroods,             // the brood table
    kSpecialObjects,     // special-object tables A and B
    kColourVariant,      // the sprite drawing's current colour variant
    kPatternCache,       // the 54 pattern slots
    kEatenSlots,         // the eaten-fish and eaten-clutch slots
    kGrowthStageFrames,  // the 7 growth-stage frame sets
    kCount
};

class WorldPart {
  public:
    virtual ~WorldPart() = default;
    // Puts the state into its initial values (called by Reset_Simulation).
    virtual void reset() = 0;
    // Frees what the state owns (called by Dispose_World); the reset follows.
    virtual void dispose() {}
};

struct World {
    FishTable fish;
    EggTable eggs;
    SpeciesTable species;
    PlantTypeTable plant_types;
    PlantTable plants;
    AccessoryTable accessories;
    FoodTable foods;
    DrugTable drugs;
    std::array<Sickness_Slot, kSicknessSlots> sicknesses{};
    i16 sickness_count = 0;

    Aquarium_Record aquarium;
    OffscreenRef tank_picture;
    Water_Record water;
    Heater_Record heater;
    Filter_Record filter;
    Light_Record light;
    Food_Timer_Record food_timer;

    SceneList scene;
    ProcessList processes;
    FoodPieceList food_pieces;
    TabletList tablets;
    // The process entry the simulation tick looks at next; the reset leaves it.
    i16 Process_Cursor = 0;

    SimulationRunState run;
    TankDisplayState display;
    i16 pending_gift = kNoIndex;  // the gift object waiting to be placed after loading

    std::array<std::unique_ptr<WorldPart>, static_cast<size_t>(WorldPartSlot::kCount)> parts{};

    // Installs (or with null removes) the state of a higher layer.
    void install_part(WorldPartSlot slot, std::unique_ptr<WorldPart> part) {
        parts[static_cast<size_t>(slot)] = std::move(part);
    }
    WorldPart* part(WorldPartSlot slot) { return parts[static_cast<size_t>(slot)].get(); }
};

// The engine's world. Reached only under the engine lock. Inline: the simulation's bodies reach
// it at every step.
inline World& world() {
    static World the_world;
    return the_world;
}

}  // namespace model
