// What the breeding asks of the layers above the simulation: the spawning places and clutch
// pictures of the tank presentation, and the writers and ledger of the aquarium file. The tank
// layer installs them when it binds the presentation; until then no place is a spawning place,
// no clutch picture can be made (64), no clutch or fish can be written (-193) and no newborn
// can be named.
#pragma once

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

struct BreedingServices {
    // The scene-list position of a spawning plant (kind 6) or accessory (8) holding the point.
    i16 (*spawning_sprite_at)(i16 kind, Point16 point) = nullptr;
    // The first spawning plant / accessory and its rectangle, or -1.
    i16 (*find_spawning_plant)(Rect16& rect) = nullptr;
    i16 (*find_spawning_accessory)(Rect16& rect) = nullptr;
    // A new clutch picture of `count` eggs from the species' single-egg picture: 0 or the code.
    i16 (*make_egg_picture)(i16 count, bool on_plant, Offscreen_Port* egg_sprite, Egg_Record& egg,
                            i16 species) = nullptr;
    // The clutch picture's size on a spawning place or on the floor.
    Rect16 (*egg_picture_rect)(bool on_plant, i16 species) = nullptr;
    // Writes a new clutch into the aquarium file under a fresh id: 0 or the code.
    i16 (*export_egg_records)(Egg_Record& egg, i16 mother, i16 father) = nullptr;
    // Removes a clutch's resources from the aquarium file.
    i16 (*remove_egg_resources)(u16 id) = nullptr;
    // Enters a clutch in the egg ledger.
    i16 (*register_egg)(i16 egg) = nullptr;
    // Writes a clutch's record (and its picture when marked changed) into the aquarium file:
    // 0 or the code.
    i16 (*save_egg_record)(const Egg_Record& egg) = nullptr;
    // Whether the point lies in a plant's or an accessory's rectangle.
    bool (*point_in_plant_or_accessory)(Point16 point) = nullptr;
    // A fresh id for a new fish's records in the aquarium file.
    i16 (*new_fish_id)() = nullptr;
    // Writes a newborn's records under `id`: 0 or the code.
    i16 (*export_fish_records)(Fish_Record& fish, i16 egg, u16 id) = nullptr;
    i16 (*remove_fish_resources)(u16 id) = nullptr;
    // Enters a fish in the fish ledger.
    i16 (*register_fish)(i16 fish) = nullptr;
    // Takes a fish out of the tank everywhere.
    OsErr (*delete_fish)(i16 fish) = nullptr;
    // Asks the user to name the newborn of the clutch: 0 and the name, or 4001 when cancelled.
    i16 (*ask_fish_name)(const Fish_Record& fish, i16 egg, Name33& name) = nullptr;
};

// Installs the services (nullptr: none); they outlive their installation.
void Set_Breeding_Services(const BreedingServices* services);
const BreedingServices& breeding_services();

// Asks the user to name the newborn of the clutch: 0 and the name, or 4001 when the naming was
// cancelled. The host installs it at registration; without it no newborn can be named.
using Fish_Namer = i16 (*)(const Fish_Record& fish, i16 egg, Name33& name);
void Set_Fish_Namer(Fish_Namer namer);
Fish_Namer fish_namer();
