// What the breeding asks of the layers above the simulation: the spawning places and clutch
// pictures of the tank presentation, and the writers and ledger of the aquarium file; and the
// naming of a newborn through the program. The tank layer and the host install their own at
// registration. The quiet defaults know no spawning place, make no clutch picture (64), write
// no clutch or fish (-193), enter nothing in a ledger and name no newborn.
#pragma once

#include <memory>
#include <optional>

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/res/res_file.h"
#include "toolbox/types.h"

namespace sim {

// make_egg_picture's code when no clutch picture can be made.
constexpr i16 kNoClutchPicture = 64;
// ask_fish_name's code when the user cancelled the naming.
constexpr i16 kNamingCancelled = 4001;

// One change of the aquarium file: what is written while it is open reaches the file together, at
// its commit, or not at all (ended without a commit, or after a failed one, the file is as
// before). A change begun while another is open joins it: only the outer commit stores.
class AquariumChange {
  public:
    virtual ~AquariumChange() = default;
    // 0, or the code of the commit's failure.
    virtual i16 commit() = 0;
};

class BreedingServices {
  public:
    virtual ~BreedingServices() = default;
    // The scene-list position of a spawning plant (kind 6) or accessory (8) holding the point,
    // or -1.
    virtual i16 spawning_sprite_at(i16 /*kind*/, toolbox::Point16 /*point*/) { return -1; }
    // The first spawning plant / accessory and its rectangle, or -1.
    virtual i16 find_spawning_plant(toolbox::Rect16& /*rect*/) { return -1; }
    virtual i16 find_spawning_accessory(toolbox::Rect16& /*rect*/) { return -1; }
    // A new clutch picture of `count` eggs from the species' single-egg picture: 0 or the code.
    virtual i16 make_egg_picture(i16 /*count*/, bool /*on_plant*/,
                                 toolbox::Offscreen_Port* /*egg_sprite*/,
                                 model::Egg_Record& /*egg*/, i16 /*species*/) {
        return kNoClutchPicture;
    }
    // The clutch picture's size on a spawning place or on the floor; nothing when unknown.
    virtual std::optional<toolbox::Rect16> egg_picture_rect(bool /*on_plant*/, i16 /*species*/) {
        return std::nullopt;
    }
    // Writes a new clutch into the aquarium file under a fresh id: 0 or the code.
    virtual i16 export_egg_records(model::Egg_Record& /*egg*/, i16 /*mother*/, i16 /*father*/) {
        return toolbox::kResFNotFound;
    }
    // Removes a clutch's resources from the aquarium file: 0 or the code.
    virtual i16 remove_egg_resources(u16 /*id*/) { return toolbox::kResFNotFound; }
    // Enters a clutch in the egg ledger: 0 or the code.
    virtual i16 register_egg(i16 /*egg*/) { return toolbox::kResFNotFound; }
    // Writes a clutch's record (and its picture when marked changed) into the aquarium file:
    // 0 or the code.
    virtual i16 save_egg_record(const model::Egg_Record& /*egg*/) { return toolbox::kResFNotFound; }
    // Whether the point lies in a plant's or an accessory's rectangle.
    virtual bool point_in_plant_or_accessory(toolbox::Point16 /*point*/) { return false; }
    // A fresh id for a new fish's records in the aquarium file: 0 and the id, or the code.
    virtual i16 new_fish_id(i16& /*id*/) { return toolbox::kResFNotFound; }
    // Writes a newborn's records under `id`: 0 or the code.
    virtual i16 export_fish_records(model::Fish_Record& /*fish*/, i16 /*egg*/, u16 /*id*/) {
        return toolbox::kResFNotFound;
    }
    virtual i16 remove_fish_resources(u16 /*id*/) { return toolbox::kResFNotFound; }
    // Enters a fish in the fish ledger: 0 or the code.
    virtual i16 register_fish(i16 /*fish*/) { return toolbox::kResFNotFound; }
    // Takes a fish out of the tank everywhere: 0 or the code.
    virtual toolbox::OsErr delete_fish(i16 /*fish*/) { return toolbox::kResFNotFound; }
    // Begins a change of the aquarium file (the quiet default's stores nothing: its commit fails
    // with -193).
    virtual std::unique_ptr<AquariumChange> begin_change();
};

// Installs the services (nullptr: the quiet default); they outlive their installation.
void Set_Breeding_Services(BreedingServices* services);
BreedingServices& breeding_services();

// Asks the user to name the newborn of the clutch. The host installs it at registration.
class FishNamer {
  public:
    virtual ~FishNamer() = default;
    // 0 and the name, or kNamingCancelled when the naming was cancelled (the quiet default).
    virtual i16 ask_fish_name(const model::Fish_Record& /*fish*/, i16 /*egg*/,
                              model::Name33& /*name*/) {
        return kNamingCancelled;
    }
};
// Installs the namer (nullptr: the quiet default); it outlives its installation.
void Set_Fish_Namer(FishNamer* namer);
FishNamer& fish_namer();

}  // namespace sim
