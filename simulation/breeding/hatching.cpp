// Eggs that develop and hatch, clutches lost in bad water, carried broods that are born, and the
// babies both make.
#include "simulation/breeding/hatching.h"
#include "simulation/fish_damage.h"
#include "simulation/staged/breeding_rules.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_table.h"
#include "simulation/staged/staged_moves.h"
#include "simulation/swim_moves.h"
#include "toolbox/res/res_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/fish_setters.h"
#include "model/lifecycle.h"
#include "model/notices.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/clutches.h"
#include "simulation/breeding/crowding.h"
#include "simulation/breeding/egg_stages.h"
#include "simulation/breeding/genes_services.h"
#include "simulation/catching_up.h"
#include "simulation/fish_health.h"
#include "simulation/fish_life.h"
#include "simulation/fish_looks.h"
#include "simulation/groups/broods.h"
#include "simulation/groups/parental_care.h"
#include "simulation/process_registry.h"
#include "simulation/sim_clock.h"
#include "simulation/sim_host.h"
#include "simulation/special/special_links.h"
#include "simulation/swim_zones.h"
#include "toolbox/numbers.h"
#include "toolbox/random.h"

using toolbox::Get_Language;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;
using toolbox::Report_Simulation_Event;
using toolbox::Round_Double;

namespace sim {

using model::Add_Fish_Record;
using model::Egg_Record;
using model::Find_Egg_Sprite;
using model::Find_Fish_Sprite_Handle;
using model::Find_Process;
using model::Fish_Record;
using model::FishPregnancy;
using model::Get_Fish_Scale;
using model::InheritBlock;
using model::Init_Fish_Record;
using model::Insert_Sprite;
using model::Insert_Sprite_Redraw;
using model::kChangeEgg;
using model::kMoverFree;
using model::kNoIndex;
using model::kProcessFish;
using model::kSceneFish;
using model::Name33;
using model::Post_Refresh_Notice;
using model::Process_Entry;
using model::Remove_Egg;
using model::Remove_Hatched_Egg;
using model::Remove_Process_At;
using model::Remove_Processes_Of;
using model::Remove_Sprite_At;
using model::Remove_Sprite_Redraw;
using model::Scene_Object;
using model::Set_Egg_Age;
using model::Set_Egg_Count;
using model::Set_Fish_Pregnancy;
using model::Set_Fish_Stomach_Fill;
using model::Species_Record;
using model::World;
using model::world;
using toolbox::Packed_Sprite;
using toolbox::Point16;

namespace {

// Sub-kinds of a clutch's process entries, told apart in Egg_Process.
constexpr i16 kEggDevelopment = 4;
constexpr i16 kEggLoss = 6;
constexpr i16 kYoungStage = 2;
constexpr u16 kSpecies3200 = 3200;
constexpr u16 kSpecies3600 = 3600;
using model::kHiddenPose;
constexpr u16 kSpecies11200 = 11200;
constexpr u16 kSpecies11000 = 11000;

const Species_Record* species_of(i16 species) {
    return world().species.get(species);
}

// A missing species gives code 0, which matches none of the codes compared in this code, so
// callers need no null test of their own.
u16 species_code(i16 species) {
    const Species_Record* s = species_of(species);
    return s ? s->id : 0;
}

// A negative index means there was no scene object and nothing is done. While catching up the
// object leaves without a redraw.
void redraw_removed(i16 sprite) {
    if (sprite < 0) return;
    if (catching_up()) {
        Remove_Sprite_At(sprite);
    } else {
        Remove_Sprite_Redraw(sprite);
    }
}

// Takes out the babies made so far, the last first.
void Remove_Fish_List(const std::vector<i16>& babies) {
    BreedingServices& s = breeding_services();
    // Babies are made in rising order, so working backwards keeps the indices still to be deleted
    // from being shifted by a removal that closes up the table.
    for (auto it = babies.rbegin(); it != babies.rend(); ++it) {
        s.delete_fish(*it);
    }
}

// Takes its values from fish.inherited, so Mix_Parent_Traits must have filled that block first.
void Copy_Fish_Defaults(Fish_Record& fish) {
    const InheritBlock& b = fish.inherited;
    fish.condition.health = b.health;
    fish.condition.death_limit = b.death_limit;
    fish.condition.sick_threshold = b.sick_threshold;
    fish.condition.health_max = b.health_max;
    fish.condition.eaten = 0;
    fish.condition.inertia = b.inertia;
    fish.condition.vigour = b.vigour;
    fish.condition.power = b.power_base;
    fish.condition.courage = b.courage;
}

// The first byte is the length. Names of different length differ at once, and bytes beyond the
// length are not compared.
bool same_name(const Name33& a, const Name33& b) {
    return a[0] == b[0] && std::memcmp(a.data() + 1, b.data() + 1, a[0]) == 0;
}

// Asks the user for the baby's name until it differs from the names of this hatching's earlier
// babies: 0, or -9 when the naming was cancelled.
i16 Name_New_Fish(i16 egg, Fish_Record& baby, const std::vector<i16>& babies) {
    FishNamer& namer = fish_namer();
    std::optional<Name33> refused;
    for (;;) {
        Name33 name{};
        if (namer.ask_fish_name(baby, egg, name) == kNamingCancelled) return kBabiesRetry;
        const World& w = world();
        // Only babies of this hatching are compared, not the other fish in the tank. Only the
        // latest refused name is remembered: with Ann and Bob both taken, the answers Ann, Bob,
        // Ann are each refused, while Ann, Ann is accepted the second time.
        const bool taken = std::any_of(babies.begin(), babies.end(), [&](i16 f) {
            return w.fish.get(f) && same_name(w.fish[f].name, name);
        });
        // The same name given again after the note is the user's choice: it is kept, so that
        // an answer that cannot change never holds the simulation in this loop.
        if (!taken || (refused && same_name(name, *refused))) {
            baby.name = name;
            return 0;
        }
        refused = name;
        Report_Error(kNoteNameTaken, 2, 0);
    }
}

}  // namespace

// Builds the record only; nothing reaches the table or the file here. The clutch supplies species,
// parents and both inherited blocks, so the parents themselves need not be in the tank any more.
// The order matters: the reset comes first, and the traits are mixed before they are copied into
// the condition. Returns 0, or kBabiesRetry when the naming was cancelled.
i16 Init_Baby_Fish(Fish_Record& baby, i16 egg, u32 own_id, const std::vector<i16>& babies) {
    const Egg_Record& e = world().eggs[egg];
    const Species_Record& species = world().species[e.species];
    Init_Fish_Record(baby);
    baby.species = e.species;
    baby.life_stage = kYoungStage;
    // Draws 1 to 50 give a male and 51 to 100 a female, an even chance. For species 3200 with
    // genes, Create_Fish_From_Egg replaces this.
    baby.sex = Ranged_Random(1, 100) < 51 ? 'M' : 'F';
    baby.size_v = species.grow.babyShrinkV;
    baby.size_h = species.grow.babyShrinkH;
    baby.birth_time = Sim_Clock();
    baby.death_cause = 65535;
    baby.age = 1;
    Mix_Parent_Traits(e.species, e.father_block, e.mother_block, baby.inherited);
    Copy_Fish_Defaults(baby);
    baby.own_id = own_id;
    baby.mother = e.mother;
    baby.father = e.father;
    // A fish named here is finished, and the user is not asked.
    if (Name_Gift_Fish(baby)) return 0;
    return Name_New_Fish(egg, baby, babies);
}

namespace {

// Puts the baby into the scene with random orientation and heading. The target equals its own
// point, so it starts with nowhere to go. It goes in without a redraw, whether catching up or not.
i16 Create_Baby_Sprite(i16 fish, Point16 point, i16 depth, bool in_mouth) {
    Scene_Object object;
    object.active = 1;
    object.type = kSceneFish;
    object.index = fish;
    object.orientation = Ranged_Random(0, 7);
    object.heading = Ranged_Random(0, 5);
    object.need_move = 1;
    object.depth = depth;
    object.mover = kMoverFree;
    object.point = point;
    object.target = point;
    // Species 3400 is set up by its own staged start; the others get their first frame, a
    // rectangle scaled to the fish's size, and a pause.
    if (Is_Species_3400(world().fish[fish].species)) {
        Start_Staged_Sprite(object);
    } else {
        Packed_Sprite frame;
        Get_Fish_Move_Frame(frame, fish, object.orientation, 0);
        object.sprite = frame;
        object.rect = Scale_Sprite_Rect(point, frame, Get_Fish_Scale(fish));
        Begin_Pause(object, object.sprite, object.rect);
    }
    // Comes after both kinds of start, so that the hidden pose is the one the object is inserted
    // with.
    if (in_mouth) object.pose = kHiddenPose;
    i16 at = kNoIndex;
    return Insert_Sprite(object, at);
}

// One baby: written under a fresh id, in the fish table with its processes and scene object.
i16 Create_Fish_From_Egg(i16 egg, u32 own_id, Point16 point, i16 depth, bool in_mouth,
                         std::vector<i16>& babies) {
    // The steps run from file to table to processes to scene object, and each failure takes back
    // what the steps before it made. Only a baby that passed them all is added to babies, so the
    // caller's clean-up never meets a half-made one.
    BreedingServices& s = breeding_services();
    i16 id = 0;
    if (const i16 r = s.new_fish_id(id); r != 0) return r;
    Fish_Record baby;
    // A cancelled naming ends here, before any record of the baby has been written, and without an
    // alert.
    if (const i16 r = Init_Baby_Fish(baby, egg, own_id, babies); r != 0) return r;
    const Egg_Record& clutch = world().eggs[egg];
    GenesServices* genes = Breeds_With_Genes(clutch.species) ? &genes_services() : nullptr;
    if (genes != nullptr) {
        // The genes decide the sex of species 3200; a failure ends the baby without an alert.
        u8 sex = baby.sex;
        if (const i16 r = genes->inherit_genes(static_cast<u16>(id), clutch.id, sex); r != 0)
            return r;
        if (species_code(clutch.species) == kSpecies3200) baby.sex = sex;
    }

    i16 index = kNoIndex;
    i16 r = s.export_fish_records(baby, egg, static_cast<u16>(id));
    if (r == 0) {
        r = Add_Fish_Record(baby, index);
        // The record is already exported under this id, so a full table must take it out again.
        if (r != 0) s.remove_fish_resources(static_cast<u16>(id));
    }
    if (r == 0 && genes != nullptr) {
        // Works on the record in the table, so it can run only after Add_Fish_Record has given the
        // index.
        r = genes->apply_fish_genes(static_cast<u16>(id), world().fish[index]);
        if (r != 0) {
            // The baby holds no set: its removal must give none back.
            world().fish[index].sprite_set = kNoIndex;
            s.remove_fish_resources(static_cast<u16>(id));
            world().fish.remove(index);
        }
    }
    if (r == 0) {
        Age_Fish(index, 0);
        Fish_Record& fish = world().fish[index];
        if (Is_Species_3400(fish.species)) {
            // Species 3400 starts life with its stomach filled to capacity.
            Set_Fish_Stomach_Fill(index, fish.condition.stomach_capacity);
        }
        r = Add_Fish_Processes(index);
        if (r == 0) r = Create_Baby_Sprite(index, point, depth, in_mouth);
        if (r != 0) {
            Remove_Processes_Of(kProcessFish, index);
            s.remove_fish_resources(static_cast<u16>(id));
            // The sprite set is given back by table index, so this must come before the fish
            // leaves the table.
            if (genes != nullptr) genes->release_pattern(index);
            world().fish.remove(index);
        }
    }
    // The answer to the alert decides the clutch's fate: 0 means retry, and the eggs are kept;
    // anything else gives up, and the caller removes the clutch.
    if (r != 0) return Report_Error(kAlertBabyNotMade, r, 0) == 0 ? kBabiesRetry : kBabiesGiveUp;
    babies.push_back(index);
    return 0;
}

// The young leave a clutch that is gone: the event, the clutch removed.
i16 lose_clutch(i16 egg, i16 detail) {
    // Reported before the removal, because the event names the clutch by its index.
    Report_Simulation_Event(egg, kEventClutchLost, detail);
    Remove_Egg(egg);
    return kStepRemoved;
}

}  // namespace

// Runs one step of a clutch's process entry. An entry whose clutch is no longer in the table does
// nothing, and an unknown sub-kind is reported and returns kStepFatal.
i16 Egg_Process(u32 minutes, i16 entry_index, Process_Entry& entry) {
    (void)entry_index;
    if (world().eggs.get(entry.index) == nullptr) return kStepRan;
    switch (entry.sub_kind) {
        case kEggDevelopment:
            return Develop_Egg(minutes, entry.index);
        case kEggLoss:
            return Egg_Water_Loss(minutes, entry.index);
        default:
            Report_Error(1070, 30, 3000);
            return kStepFatal;
    }
}

// Hatching is judged by the age before this step's minutes are added. With an egg time of 2880, an
// age of 2870 and a step of 60, the clutch only ages to 2930 and hatches on the next step. The
// picture stage, in contrast, is judged by the age after the step.
i16 Develop_Egg(u32 minutes, i16 egg) {
    World& w = world();
    const Egg_Record& e = w.eggs[egg];
    const Species_Record* s = species_of(e.species);
    if (s == nullptr) return kStepRan;
    const u32 age = e.age;
    // For species 3600 warmth shortens the time: at a temperature of 25 the clutch is due at
    // 360000 / 25 = 14400 minutes, at 30 already at 12000. The others go by the species' egg time
    // alone.
    const bool due = species_code(e.species) == kSpecies3600 ? w.water.temperature * age >= 360000.0
                                                             : age >= s->breed.eggOutTime;
    if (due) return Hatch_Egg(egg);
    // picture_stage is the index of the next threshold, in days of 1440 minutes. With thresholds 3
    // and 6, stage 0 moves on at 4320 minutes and stage 1 at 8640. One step moves at most one
    // stage, however long it is; a negative threshold counts as 0.
    if (e.picture_stage < s->egg_stages &&
        static_cast<size_t>(e.picture_stage) < s->egg_stage_days.size() &&
        static_cast<u32>(std::max<i16>(s->egg_stage_days[e.picture_stage], 0)) * 1440 <=
            age + minutes)
        Load_Egg_Picture(egg);
    Set_Egg_Age(egg, age + minutes);
    if (species_code(e.species) == kStagedSpecies && e.guard_state == kGuarded) {
        Assign_Egg_To_Mother(egg, minutes);
    }
    return kStepRan;
}

// Turns a due clutch into babies. The number of young is written into the clutch's own count
// because Create_Babies reads it from there; the former count is kept so that a failed hatching
// can put it back.
i16 Hatch_Egg(i16 egg) {
    World& w = world();
    const i16 before = w.eggs[egg].count;
    const i16 species = w.eggs[egg].species;
    const bool staged = species_code(species) == kStagedSpecies;
    const bool in_mouth = staged && w.eggs[egg].guard_state == kInMouth;
    const i16 sprite = Find_Egg_Sprite(egg);
    Scene_Object remembered;
    // A copy, because the object leaves the scene before the babies are made. It supplies their
    // place and is put back if they fail.
    if (sprite >= 0) remembered = w.scene[sprite];
    // Young hatching in the father's mouth start there.
    if (in_mouth && Place_Hatchling_At_Father(egg, remembered.point, remembered.depth) != 0) {
        Remove_Egg(egg);
        return kStepRemoved;
    }
    i16 young = staged ? Staged_Hatch_Count(egg) : Calc_Baby_Count(egg, remembered.point);
    // These overrides come after the usual count and replace it: one young for 10300 in language
    // 1, and for 11200 as many young as there were eggs, whatever the survival chance or crowding.
    if (Get_Language() == 1 && species_code(species) == 10300) young = 1;
    if (species_code(species) == kSpecies11200) young = before;
    if (species_code(species) == kSpecies11000) Check_Special_Accessory(young, remembered.rect);
    Set_Egg_Count(egg, static_cast<u16>(std::max<i16>(young, 0)));

    i16 r;
    if (young < 1) {
        // The draw gives 2 to 6, so more living adults make it likelier that the brood counts as
        // eaten: 4 adults cover three of the five draws, 6 or more cover them all, and one or none
        // covers no draw. Staged species skip the draw.
        const i16 detail = species_code(species) == kSpecies11000 ? kDetailSpecies11000
                           : !staged && Ranged_Random(2, 6) <= Count_Adult_Fish()
                               ? kDetailEaten
                               : kDetailNoneSurvived;
        Report_Simulation_Event(egg, kEventClutchLost, detail);
        r = kBabiesGiveUp;
    } else {
        Report_Simulation_Event(egg, kEventHatched, young);
        redraw_removed(sprite);
        r = Create_Babies(egg, remembered.point, remembered.depth, in_mouth);
    }
    i16 result = kStepRemoved;
    if (r == 0 || r == kBabiesGiveUp) {
        if (r == 0) {
            // After success Create_Babies has already taken the clutch out of the file; after
            // giving up it is still stored there, hence the two different removals.
            Remove_Hatched_Egg(egg);
        } else {
            Remove_Egg(egg);
        }
        Update_Broods();
    } else {
        // The babies failed: the clutch keeps its eggs and hatches again later.
        Set_Egg_Count(egg, static_cast<u16>(before));
        // The age was not touched, so Develop_Egg finds the clutch due again on a later step.
        result = kStepNotDue;
        if (sprite >= 0 && !in_mouth) {
            i16 at = kNoIndex;
            const i16 e = catching_up() ? Insert_Sprite(remembered, at)
                                        : Insert_Sprite_Redraw(remembered, at);
            if (e != 0) {
                // A clutch that cannot return to the scene is removed altogether, and the result
                // must then say so.
                Remove_Egg(egg);
                result = kStepRemoved;
            }
        }
    }
    // The egg dialogs refill, whichever way the hatching went.
    Post_Refresh_Notice(kChangeEgg);
    return result;
}

// Takes eggs from a clutch lying in water its species does not accept. Outside catching up, steps
// of 60 minutes or less lose nothing, as their loss would often round to 0: 40 eggs with an egg
// time of 2880 lose 0.14 in 10 minutes. An unchanged count returns kStepNotDue.
i16 Egg_Water_Loss(u32 minutes, i16 egg) {
    World& w = world();
    const Egg_Record& e = w.eggs[egg];
    if (Get_Language() == 1 && species_code(e.species) == 10300) return kStepRan;
    if (Is_Water_Acceptable(e.species)) return kStepRan;
    i16 count = e.count;
    if (minutes > 60 || catching_up()) Calc_Egg_Loss(egg, e.species, minutes, count);
    if (count == e.count) return kStepNotDue;
    if (count > 0) {
        Set_Egg_Count(egg, static_cast<u16>(count));
        Egg_Record& changed = w.eggs[egg];
        // Load_Egg_Picture always moves the stage up by one, so it is lowered first. The clutch
        // ends at the stage it had, with a picture for the smaller count: stage 1 goes to 0 and
        // back to 1.
        changed.picture_stage = static_cast<i16>(changed.picture_stage - 1);
        Load_Egg_Picture(egg);
        return kStepRan;
    }
    return lose_clutch(egg, Count_Adult_Fish() > 0 ? kDetailEaten : kDetailNoneSurvived);
}

// Survival chance first, then hiding places, then crowding. 50 eggs with a livingChance of 60 give
// 30; a point out in the open with a spawning place in the tank leaves 24; 6 adults among 10 fish
// multiply by 1 - 4 / 10 x 0.4 = 0.84, leaving 20. A missing species gives 0.
i16 Calc_Baby_Count(i16 egg, Point16 point) {
    const Egg_Record& e = world().eggs[egg];
    const Species_Record* s = species_of(e.species);
    i16 n = static_cast<i16>(Round_Double(e.count * (s ? s->breed.livingChance : 0) * 0.01));
    if (n > 0) {
        Hiding_Place_Factor(n, point);
        Reduce_Count_By_Crowding(n);
    }
    return n < 0 ? 0 : n;
}

void Hiding_Place_Factor(i16& count, Point16 point) {
    const World& w = world();
    BreedingServices& s = breeding_services();
    Rect16 rect;
    const bool any_spawning =
        s.find_spawning_plant(rect) >= 0 || s.find_spawning_accessory(rect) >= 0;
    double factor;
    // Without a spawning plant or accessory anywhere, 0.7 of the young remain. With one, the point
    // decides: all remain if a plant or accessory covers it, otherwise 0.8.
    if ((w.plants.count() == 0 && w.accessories.count() == 0) || !any_spawning) {
        factor = 0.7;
    } else {
        const bool hidden = s.point_in_plant_or_accessory(point);
        factor = hidden ? 1.0 : 0.8;
    }
    // The cast drops the fraction, unlike the rounding in the neighbouring steps: 9 x 0.7 = 6.3
    // leaves 6, and a single young is lost unless the factor is 1.
    count = static_cast<i16>(count * factor);
}

// Two draws in a hundred ignore the parents and give a random value from lo to hi. Otherwise p
// weighs them: with 80, 40 and p = 30 the result is 24 + 28 = 52. The limits apply to the random
// value only; a mixed one is not held to them.
i16 Mix_Trait(i16 first, i16 second, i16 lo, i16 hi) {
    const i16 roll = Ranged_Random(1, 100);
    const i16 p = Ranged_Random(1, 100);
    if (roll <= 2) return Ranged_Random(lo, hi);
    return static_cast<i16>(Round_Double(first * p / 100.0) +
                            Round_Double(second * (100 - p) / 100.0));
}

void Mix_Parent_Traits(i16 species, const InheritBlock& father, const InheritBlock& mother,
                       InheritBlock& out) {
    // Only health, power_base, inertia, vigour and courage come from the parents, each with its
    // own weight. The death limit, sick threshold and maximum health are set anew for each baby.
    const Species_Record* s = species_of(species);
    out.health = Mix_Trait(father.health, mother.health, 0, 100);
    out.death_limit = 0;
    out.sick_threshold = s ? s->unhealthyValRes : 0;
    out.health_max = 100;
    out.power_base = Mix_Trait(father.power_base, mother.power_base, 0, 99);
    out.inertia = Mix_Trait(father.inertia, mother.inertia, 5, 100);
    out.vigour = Mix_Trait(father.vigour, mother.vigour, 1, 99);
    out.courage = Mix_Trait(father.courage, mother.courage, 0, 99);
}

// Makes as many babies as the clutch's count says, so the caller must have set it to the number of
// young. On success the clutch is gone from the file but still in the table, and the caller
// removes it there. On failure no baby remains and the code tells whether to retry or give up.
i16 Create_Babies(i16 egg, Point16 point, i16 depth, bool in_mouth) {
    const u32 own_id = Sim_Clock();
    const i16 count = world().eggs[egg].count;
    const i16 species = world().eggs[egg].species;
    const bool zoned = species_of(species) && species_of(species)->zone_flag;
    BreedingServices& s = breeding_services();
    std::vector<i16> babies;
    {
        // The babies' records and the clutch's leaving reach the aquarium file in one change: a
        // kill or a failed write part-way leaves the clutch without any of its young, to hatch
        // again, never young beside a clutch that hatches once more.
        const auto change = s.begin_change();
        i16 r = 0;
        for (i16 i = 0; i < count && r == 0; ++i) {
            // Each baby its own id: siblings named alike stay apart in the ledger.
            const u32 id = own_id + static_cast<u32>(i);
            r = Create_Fish_From_Egg(egg, id, point, depth, in_mouth, babies);
        }
        if (r == 0) {
            // Part of the same change as the babies' records; the commit comes last and is reached
            // only if every step before it succeeded.
            r = s.remove_egg_resources(world().eggs[egg].id);
            if (r == 0) r = change->commit();
            if (r != 0)
                r = Report_Error(kAlertBabyNotMade, r, 0) == 0 ? kBabiesRetry : kBabiesGiveUp;
        }
        if (r != 0) {
            // Nothing was stored: the babies leave the tables again (and the zone, which their
            // deletion leaves); their removal from the file is dropped with the rest.
            const auto undone = s.begin_change();
            // These babies were never counted into the zone, so the count is raised by their
            // number first to balance what their deletion takes off.
            if (zoned) Adjust_Species_Zone(species, static_cast<i16>(babies.size()));
            Remove_Fish_List(babies);
            return r;
        }
    }
    // Reached only after the commit, so no baby is registered that could still be taken back.
    for (i16 baby : babies) {
        s.register_fish(baby);
    }
    if (zoned) Adjust_Species_Zone(species, static_cast<i16>(babies.size()));
    for (i16 baby : babies) Join_Brood(baby);
    if (in_mouth) {
        // The carrier is read from the clutch's record, which is why the caller may remove the
        // clutch only after this returns.
        const i16 father = world().eggs[egg].egg_carrier;
        for (i16 baby : babies) Set_Carrier_Fish(baby, father);
    }
    return 0;
}

// Advances a brood the mother carries, and ends in one of four ways: the clutch is gone, the birth
// is due, poor health has cost the last egg, or the brood simply goes on.
i16 Carried_Brood_Step(u32 minutes, Process_Entry& entry, i16 entry_index) {
    World& w = world();
    const i16 mother = entry.index;
    const Fish_Record* m = w.fish.get(mother);
    if (m == nullptr) return kStepRan;
    const i16 egg = m->pregnancy.carried_egg;
    i16 result = kStepRan;
    // Runs the given ending through End_Brood_Entry. The result is captured by reference and read
    // only after the ending has run, so a value set inside it, as for a birth, is the one
    // returned.
    const auto finish = [&](const std::function<void()>& end) -> i16 {
        return End_Brood_Entry(entry, entry_index, end) ? kStepRemoved : result;
    };
    const auto lose_brood = [&] {
        Report_Simulation_Event(mother, kEventBroodLost, kDetailNoneSurvived);
        Remove_Egg(egg);
        End_Carried_Brood(entry);
    };
    if (w.eggs.get(egg) == nullptr) return finish([&] { End_Carried_Brood(entry); });
    // Shorter steps change nothing and report kStepNotDue; while catching up any length counts.
    if (minutes < 60 && !catching_up()) return kStepNotDue;
    FishPregnancy pregnancy = m->pregnancy;
    pregnancy.brood_development += minutes;
    Set_Fish_Pregnancy(mother, pregnancy);
    const Species_Record& s = w.species[m->species];
    if (pregnancy.brood_development >= s.breed.eggOutTime) {
        return finish([&] {
            result = Give_Birth(entry, egg);
            // Give_Birth returns -100 when the mother has no scene object and so no place for the
            // young. The brood is then lost, and the mark must not leave this function as a step
            // result.
            if (result != -100) return;
            result = kStepRan;
            lose_brood();
        });
    }
    // Eggs are lost already somewhat above the sick threshold: with a threshold of 30, below a
    // health of 42. 20 eggs, 240 minutes and an egg time of 2880 lose 1.67, rounded to 2, which
    // leaves 18. Testing the egg time guards the division.
    if (w.fish[mother].condition.health < 1.4 * s.unhealthyValRes && s.breed.eggOutTime > 0) {
        const i16 count = w.eggs[egg].count;
        const i16 left = static_cast<i16>(
            count - Round_Double(static_cast<double>(count) * minutes / s.breed.eggOutTime));
        if (left <= 0) {
            return finish(lose_brood);
        } else {
            Set_Egg_Count(egg, static_cast<u16>(left));
        }
    }
    return kStepRan;
}

// Returns -100 with nothing changed if the mother has no scene object, kStepNotDue if the babies
// are to be tried again, and kStepRan once the brood has ended, born or lost.
i16 Give_Birth(Process_Entry& entry, i16 egg) {
    const i16 mother = entry.index;
    const Scene_Object* her = Find_Fish_Sprite_Handle(mother);
    if (her == nullptr) return -100;
    const Point16 point = her->point;
    const i16 depth = static_cast<i16>(std::max(her->depth - 1, 1));
    const i16 before = world().eggs[egg].count;
    const i16 young = Calc_Baby_Count(egg, point);
    Set_Egg_Count(egg, static_cast<u16>(std::max<i16>(young, 0)));
    i16 r;
    if (young < 1) {
        Report_Simulation_Event(mother, kEventBroodLost, kDetailEaten);
        r = kBabiesGiveUp;
    } else {
        Report_Simulation_Event(egg, kEventBorn, 0);
        r = Create_Babies(egg, point, depth);
    }
    if (r != 0 && r != kBabiesGiveUp) {
        // The old count returns and the entry stays a brood entry, so the birth, still due, is
        // tried again on a later step.
        Set_Egg_Count(egg, static_cast<u16>(before));
        return kStepNotDue;
    }
    if (r == 0) {
        Remove_Hatched_Egg(egg);
    } else {
        Remove_Egg(egg);
    }
    End_Carried_Brood(entry);
    return kStepRan;
}

// Looks for a mating entry before calling end, because end turns this entry into one and the
// search would then find it. If the mother already had one, the converted entry would be a second,
// so it is removed. After true the caller must not use the entry any more.
bool End_Brood_Entry(Process_Entry& entry, i16 entry_index, const std::function<void()>& end) {
    const bool searching = Find_Process(kProcessFish, kFishMating, entry.index) >= 0;
    end();
    if (!searching || entry.sub_kind != kFishMating) return false;
    Remove_Process_At(entry_index);
    return true;
}

void End_Carried_Brood(Process_Entry& entry) {
    if (world().fish.get(entry.index) != nullptr)
        Set_Fish_Pregnancy(entry.index, FishPregnancy{0, Sim_Clock(), kNoIndex, 0});
    // The entry is not removed but becomes a mating entry again, even when the fish is no longer
    // in the table.
    entry.sub_kind = kFishMating;
}

}  // namespace sim
