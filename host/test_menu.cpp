// TestMenu: the developer's commands that force a life event on the open aquarium at once,
// through the same simulation steps the worker runs.
#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/fish_setters.h"
#include "model/process_list.h"
#include "model/world.h"
#include "simulation/breeding/egg_stages.h"
#include "simulation/breeding/hatching.h"
#include "simulation/breeding/mating.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/fish_damage.h"
#include "simulation/process_tick.h"
#include "toolbox/aquarium_events.h"
#include "simulation/special/resting_fish.h"
#include "simulation/special/rewards.h"

using toolbox::Report_Simulation_Event;

using sim::Create_Carried_Egg;
using sim::Cure_Illness;
using sim::End_Brood_Entry;
using sim::End_Carried_Brood;
using sim::End_Pregnancy;
using sim::Give_Birth;
using sim::Hatch_Egg;
using sim::kDetailNoneSurvived;
using sim::kEggsLaid;
using sim::kEventBroodLost;
using sim::kEventConceived;
using sim::kEventPaired;
using sim::kFishCarriedBrood;
using sim::kFishIllness;
using sim::kFishMating;
using sim::kFishPregnancy;
using sim::Kill_Fish;
using sim::Lay_Eggs;
using sim::Make_Fish_Sick;
using sim::Pair_Fish;
using sim::Pick_Sickness;
using sim::Run_Process;
using sim::Start_Pregnancy;
using sim::Test_Mark_Special_Fish;
using sim::Test_Reload_Egg_Pictures;
using sim::Test_Special_Object_Command;
using sim::Unpair_Fish;

using model::Find_Process;
using model::Fish_Condition;
using model::Fish_Record;
using model::FishPregnancy;
using model::Get_Fish_Carried_Egg;
using model::Get_Fish_Condition;
using model::Get_Fish_Link_State;
using model::Get_Fish_Mate;
using model::Get_Fish_Pregnancy;
using model::Is_Egg_Laid;
using model::Is_Fish_Dead;
using model::Is_Fish_Sick;
using model::kProcessEgg;
using model::kProcessFish;
using model::kSceneEgg;
using model::Process_Entry;
using model::ProcessList;
using model::Remove_Egg;
using model::Remove_Process_At;
using model::SceneList;
using model::Set_Egg_Count;
using model::Set_Fish_Condition;
using model::World;
using model::world;

namespace host {
namespace {

// Sub-kind that kill_last_egg pairs with kProcessEgg to find the growth entry of a clutch.
constexpr i16 kStepEggGrowth = 4;
constexpr u16 kCauseHardness = 3;
constexpr i16 kAdult = 3;
// Value that link->arrivals must equal before start_lay_egg accepts a pregnancy entry.
constexpr u16 kArrivedAtEggPlace = 2;

// Set by "Start Lay Egg", cleared by "Start Coupling": one clutch per pairing.
bool test_laid = false;

// The first fish (lowest index) that `wanted` accepts, or -1.
template <class Wanted>
i16 first_fish(Wanted wanted) {
    // Dead fish are visited too, so a predicate that needs a living fish has to test Is_Fish_Dead
    // itself.
    for (i16 fish = 0; fish < world().fish.count(); ++fish) {
        if (wanted(fish)) return fish;
    }
    return -1;
}

// The position of the first process entry that `wanted` accepts, or -1.
template <class Wanted>
i16 first_entry(Wanted wanted) {
    // The result is a position in the process list, not a fish index: the fish is the index field
    // of the entry found there.
    const ProcessList& list = world().processes;
    for (i16 at = 0; at < list.count(); ++at) {
        if (wanted(list[at])) return at;
    }
    return -1;
}

i16 first_fish_entry(i16 sub_kind) {
    return first_entry(
        [&](const Process_Entry& e) { return e.kind == kProcessFish && e.sub_kind == sub_kind; });
}

// With no living fish nothing happens, and TestMenu still answers 1.
void kill_first_fish() {
    const i16 fish = first_fish([](i16 f) { return !Is_Fish_Dead(f); });
    if (fish >= 0) Kill_Fish(fish, kCauseHardness);
}

// Accepts a living fish of species 0 whose life stage is exactly kAdult; sex is the letter 'F' or
// 'M' as stored in the record.
i16 first_adult_of_first_species(u8 sex) {
    return first_fish([&](i16 f) {
        const Fish_Record& r = world().fish[f];
        return !Is_Fish_Dead(f) && r.species == 0 && r.life_stage == kAdult && r.sex == sex;
    });
}

void start_coupling() {
    const i16 female = first_adult_of_first_species('F');
    const i16 male = first_adult_of_first_species('M');
    // Only the female's link state is tested here; it must be 0, so a female already linked is
    // left alone.
    if (female < 0 || male < 0 || Get_Fish_Link_State(female) != 0) return;
    // The pairing goes through the female's own mating entry, and the male is only passed in as
    // the partner. Without that entry no pairing is tried.
    const i16 at = Find_Process(kProcessFish, kFishMating, female);
    if (at < 0) return;
    if (Pair_Fish(world().processes[at], male) == 0)
        Report_Simulation_Event(female, kEventPaired, 0);
    // Reached whatever Pair_Fish returned, while the early returns above leave the flag as it was.
    test_laid = false;
}

// The first mating search holding a pair link, when its fish lives: its position, or -1.
i16 first_paired_entry() {
    const i16 at = first_entry([](const Process_Entry& e) {
        return e.kind == kProcessFish && e.sub_kind == kFishMating && e.link;
    });
    // Only the first linked entry counts: if the one at position 3 belongs to a dead fish, the
    // result is -1 even when position 7 holds a living pair.
    return at >= 0 && !Is_Fish_Dead(world().processes[at].index) ? at : -1;
}

// Turns the first living pair into a carried brood. The conception is reported only when
// Create_Carried_Egg returns 0, with the mate as the event's detail.
void start_pregnant() {
    const i16 at = first_paired_entry();
    if (at < 0) return;
    Process_Entry& entry = world().processes[at];
    // The mate is read while the pair still stands, because Unpair_Fish comes next and the mate is
    // needed after it for the egg and the event.
    const i16 mate = Get_Fish_Mate(entry.index);
    if (mate < 0) return;
    Unpair_Fish(entry, 2);
    if (Create_Carried_Egg(entry, at, mate) == 0)
        Report_Simulation_Event(entry.index, kEventConceived, mate);
}

// Starts from the same paired entry as start_pregnant, but unpairs with 1 instead of 2 and begins
// a pregnancy that ends in laid eggs. start_lay_egg can continue from it once the link's arrivals
// reach kArrivedAtEggPlace.
void start_egg_out() {
    const i16 at = first_paired_entry();
    if (at < 0) return;
    Process_Entry& entry = world().processes[at];
    Unpair_Fish(entry, 1);
    Start_Pregnancy(entry, at);
}

void start_lay_egg() {
    const i16 at = first_entry([](const Process_Entry& e) {
        // The link is tested before its arrivals are read, since an entry may have none.
        return e.kind == kProcessFish && e.sub_kind == kFishPregnancy && e.link &&
               e.link->arrivals == kArrivedAtEggPlace;
    });
    // The test for -1 must stay first, because the next one indexes the list with the position.
    if (at < 0 || Is_Fish_Dead(world().processes[at].index) || test_laid) return;
    Process_Entry& entry = world().processes[at];
    Lay_Eggs(entry, at);
    // Marked laid even when the laying failed: the next pregnancy step ends the pregnancy.
    entry.value = static_cast<i16>(entry.value | kEggsLaid);
    // Blocks further laying by this command until start_coupling clears the flag.
    test_laid = true;
}

// Hatches the first egg met in scene order, which need not be the egg with the lowest index. The
// scene is searched before anything is changed, so without an egg no pregnancy is ended either.
void give_birth() {
    const SceneList& scene = world().scene;
    i16 egg = -1;
    for (i16 at = 0; at < scene.count() && egg < 0; ++at) {
        if (scene[at].type == kSceneEgg) egg = scene[at].index;
    }
    if (egg < 0) return;
    // A pregnancy entry is optional here. End_Pregnancy works on the entry itself, so it has to
    // run before the entry is removed from the list.
    if (const i16 at = first_fish_entry(kFishPregnancy); at >= 0) {
        End_Pregnancy(world().processes[at]);
        Remove_Process_At(at);
    }
    Hatch_Egg(egg);
}

void give_birth_from_pregnant() {
    const i16 at =
        first_entry([](const Process_Entry& e) { return e.sub_kind == kFishCarriedBrood; });
    // Both the fish and its carried egg must still have records; otherwise the entry is left
    // untouched.
    if (at < 0 || world().fish.get(world().processes[at].index) == nullptr) return;
    const i16 egg = Get_Fish_Carried_Egg(world().processes[at].index);
    if (world().eggs.get(egg) == nullptr) return;
    Process_Entry& entry = world().processes[at];
    // The birth is handed over as a callback, as miscarriage does with End_Carried_Brood. It
    // captures entry and egg by reference, so it must not be kept beyond this call.
    End_Brood_Entry(entry, at, [&] { Give_Birth(entry, egg); });
}

void miscarriage() {
    const i16 at = first_fish_entry(kFishCarriedBrood);
    if (at < 0) return;
    const i16 mother = world().processes[at].index;
    FishPregnancy pregnancy;
    Get_Fish_Pregnancy(mother, pregnancy);
    const i16 egg = pregnancy.carried_egg;
    // A brood whose egg has no record skips the event and the removal, but its entry is still
    // ended below.
    if (world().eggs.get(egg) != nullptr) {
        // The count drops to 0 before the event goes out, and the egg is removed only after it, so
        // the record still exists while the loss is reported.
        Set_Egg_Count(egg, 0);
        Report_Simulation_Event(mother, kEventBroodLost, kDetailNoneSurvived);
        Remove_Egg(egg);
    }
    Process_Entry& entry = world().processes[at];
    End_Brood_Entry(entry, at, [&] { End_Carried_Brood(entry); });
}

void make_first_fish_sick() {
    const i16 fish = first_fish([](i16 f) { return !Is_Fish_Dead(f) && !Is_Fish_Sick(f); });
    if (fish < 0) return;
    Fish_Condition condition;
    Get_Fish_Condition(fish, condition);
    // Health goes one below the fish's own threshold, so a threshold of 40 gives 39. The condition
    // is read whole first, so its other fields are written back unchanged, and it is stored before
    // Pick_Sickness runs.
    condition.health = static_cast<i16>(condition.sick_threshold - 1);
    Set_Fish_Condition(fish, condition);
    Make_Fish_Sick(fish, Pick_Sickness(fish));
}

// The last clutch dies when it is laid and growing: its process runs once with no eggs left.
void kill_last_egg() {
    World& w = world();
    if (w.eggs.count() == 0) return;
    // Indexes start at 0, so with three clutches the last is 2; the empty case has already
    // returned.
    const i16 egg = static_cast<i16>(w.eggs.count() - 1);
    const i16 process = Find_Process(kProcessEgg, kStepEggGrowth, egg);
    if (process < 0 || !Is_Egg_Laid(egg)) return;
    Set_Egg_Count(egg, 0);
    // The cursor is moved to the entry about to run, so it names the same position as the argument
    // of Run_Process.
    w.Process_Cursor = process;
    Run_Process(1, process);
}

// Counterpart of make_first_fish_sick: takes the lowest-indexed living sick fish and passes
// Cure_Illness the position of its illness entry.
void cure_first_sick_fish() {
    const i16 fish = first_fish([](i16 f) { return !Is_Fish_Dead(f) && Is_Fish_Sick(f); });
    if (fish >= 0) Cure_Illness(fish, Find_Process(kProcessFish, kFishIllness, fish));
}

}  // namespace
}  // namespace host

using namespace host;

// Holds the write lock for the whole command, and does nothing when the lock is not obtained. A 1
// means that the command was run, not that a fitting fish or egg was found; 0 is also the answer
// of the special fish, egg picture and special object commands, although they act.
int32_t TestMenu(int32_t, int32_t command) {
    const WriteLockGuard lock;
    if (!lock.held()) return 0;
    switch (command) {
        case lumarind_api::kTestKillFish:
            kill_first_fish();
            return 1;
        case lumarind_api::kTestStartCoupling:
            start_coupling();
            return 1;
        case lumarind_api::kTestStartPregnant:
            start_pregnant();
            return 1;
        case lumarind_api::kTestStartEggOut:
            start_egg_out();
            return 1;
        case lumarind_api::kTestStartLayEgg:
            start_lay_egg();
            return 1;
        case lumarind_api::kTestGiveBirth:
            give_birth();
            return 1;
        case lumarind_api::kTestGiveBirthFromPregnant:
            give_birth_from_pregnant();
            return 1;
        case lumarind_api::kTestMakeFishSick:
            make_first_fish_sick();
            return 1;
        case lumarind_api::kTestEggDead:
            kill_last_egg();
            return 1;
        case lumarind_api::kTestMiscarriage:
            miscarriage();
            return 1;
        case lumarind_api::kTestCureSick:
            cure_first_sick_fish();
            return 1;
        case lumarind_api::kTestMarkSpecialFish:
            Test_Mark_Special_Fish();
            return 0;
        case lumarind_api::kTestEggChange:
            Test_Reload_Egg_Pictures();
            return 0;
        default:
            if (command >= lumarind_api::kTestFirstSpecialObjectCommand &&
                command <= lumarind_api::kTestLastSpecialObjectCommand) {
                // Each command past the first adds 10 to the argument: the first gives 0, the
                // third 20.
                Test_Special_Object_Command(static_cast<i16>(
                    10 * (command - lumarind_api::kTestFirstSpecialObjectCommand)));
            }
            // 2413 and every other value do nothing.
            return 0;
    }
}
