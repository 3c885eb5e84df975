// Undoing fish links and removing a clutch, with the renumbering of later clutches.
#include "model/fish_links.h"

#include "model/disk/fish_records.h"
#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/item_removal.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace model {

namespace {

// Both hook pointers start on a quiet object, and the installers turn nullptr back into it, so
// remove_egg calls through them without a null test.
EggRelationHooks g_no_relations;
EggRelationHooks* g_egg_relations = &g_no_relations;
EggRemovalSteps g_no_removal_steps;
EggRemovalSteps* g_egg_removal = &g_no_removal_steps;

// The held scene object lets go of its partner: no link, not paired nor coupled, no move
// pending. Its next swim target is chosen by the swimming when it moves again.
void release_held_sprite(Scene_Object* object) {
    if (object == nullptr) return;
    object->link.reset();
    // Only the two partner bits are cleared; the other bits of mover keep their values.
    object->mover = static_cast<i16>(object->mover & ~(kMoverPaired | kMoverCoupled));
    object->need_move = 0;
}

void release_link_record(Process_Entry& entry) {
    entry.link.reset();
    release_held_sprite(Find_Fish_Sprite_Handle(entry.index));
}

}  // namespace

void Set_Egg_Removal_Steps(EggRemovalSteps* steps) {
    g_egg_removal = steps != nullptr ? steps : &g_no_removal_steps;
}

void Clear_Fish_Mating(i16 fish) {
    if (fish < 0 || world().fish.get(fish) == nullptr) return;
    // The packed word is 0xFFFF0000: state 0 in the low byte and -1 as the mate in the high half.
    // The cast through u16 keeps the sign of kNoIndex from spreading before the shift.
    Set_Fish_Mating(fish, static_cast<u32>(static_cast<u16>(kNoIndex)) << 16, 0);
}

void Undo_Fish_Links(i16 fish, i16 link_state) {
    World& w = world();
    const Fish_Record* f = w.fish.get(fish);
    if (f == nullptr) return;
    const i16 mate = f->mate;
    const bool female = f->sex == 'F';
    const bool pair_link = link_state == kLinkCoupled || link_state == kLinkPaired;

    // The link process is filed under the female. With a male 4 whose mate is 7, the search is for
    // owner 7.
    const i16 owner = female ? fish : mate;
    if (const i16 entry = Find_Process(kProcessFish, link_state, owner); entry >= 0) {
        // The entry is released before it is removed, because the reference points into the
        // process list and would no longer name this link afterwards.
        if (pair_link) release_link_record(w.processes[entry]);
        Remove_Process_At(entry);
    }
    // This picks the male whichever partner the call was made for.
    if (pair_link) release_held_sprite(Find_Fish_Sprite_Handle(female ? mate : fish));
    Clear_Fish_Mating(mate);
    Clear_Fish_Mating(fish);
    // Clearing the mating leaves the pregnancy block alone, so it can still be read here. The
    // clutch goes last, since its removal renumbers others.
    if (female && f->pregnancy.pregnant && f->pregnancy.carried_egg >= 0) {
        Remove_Egg(f->pregnancy.carried_egg);
    }
}

void Renumber_After_Egg(i16 removed) {
    Renumber_Scene_Objects(kSceneEgg, removed);
    Renumber_Processes(kProcessEgg, removed);
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record* f = w.fish.get(i);
        // With clutch 2 removed, a carried 5 becomes 4, while 1 and -1 (nothing carried) stay as
        // they are.
        if (f == nullptr || f->pregnancy.carried_egg <= removed) continue;
        Set_Fish_Carried_Egg(i, static_cast<i16>(f->pregnancy.carried_egg - 1));
    }
}

void Set_Egg_Relation_Hooks(EggRelationHooks* hooks) {
    g_egg_relations = hooks != nullptr ? hooks : &g_no_relations;
}

namespace {

void remove_egg(i16 egg, bool with_resources) {
    World& w = world();
    const Egg_Record* record = w.eggs.get(egg);
    if (record == nullptr) return;
    g_egg_relations->leaving(egg);
    Remove_Sprite_Redraw(Find_Egg_Sprite(egg));
    Remove_Processes_Of(kProcessEgg, egg);
    // A mother carrying the clutch carries nothing now: her record must not name a clutch that
    // is gone (or, after the compaction, a different one).
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const Fish_Record* f = w.fish.get(i);
        if (f == nullptr || f->pregnancy.carried_egg != egg) continue;
        // The block is changed in a copy and stored whole, so pregnancy_time survives and the
        // setter marks the fish and posts its notice.
        FishPregnancy pregnancy = f->pregnancy;
        pregnancy.pregnant = 0;
        pregnancy.carried_egg = kNoIndex;
        pregnancy.brood_development = 0;
        Set_Fish_Pregnancy(i, pregnancy);
    }
    g_egg_removal->leaving(egg);
    // The species is copied out now, because `record` must not be read once the table entry is
    // gone.
    const i16 species = record->species;
    // The resources are found by clutch index, so they have to go while that index still means
    // this clutch.
    if (with_resources) Report_Resource_Removal(Remove_Egg_Resources_By_Index(egg));
    w.eggs.remove(egg);
    // Carriers of the clutch itself were reset above, so only references to later clutches are
    // left to shift.
    Renumber_After_Egg(egg);
    g_egg_removal->removed(egg);
    g_egg_relations->left(egg);
    // This check counts clutches too, so it gives the right answer only after the clutch has left
    // the table.
    if (species >= 0 && Is_Species_Unused(species)) Remove_Species(species);
}

}  // namespace

void Remove_Egg(i16 egg) {
    remove_egg(egg, true);
}

void Remove_Hatched_Egg(i16 egg) {
    remove_egg(egg, false);
}

}  // namespace model
