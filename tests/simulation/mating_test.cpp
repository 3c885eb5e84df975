// The mating process from search to pairing, courting, conception, laying and a carried brood,
// driven by scripted draws.
#include <gtest/gtest.h>

#include <vector>

#include "engine/lumarind_api.h"
#include "model/fish_access.h"
#include "model/fish_links.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/mating.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/catch_up.h"
#include "simulation/groups/group_tables.h"
#include "tests/simulation/sim_fixture.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/random.h"

using toolbox::kCodeOutOfMemory;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kHostAnswerGoOn;

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

using simtest::Event;

// Stands for the presentation and the aquarium file: every clutch gets a picture and is written
// under the next id, unless told to fail.
struct FakeBreedingLayers {
    // A nonzero value makes the export fail with that code, before the clutch gets an id. These
    // statics outlive a test, so the fixture's SetUp puts them back.
    static inline i16 export_result = 0;
    static inline u16 next_id = 700;
    static inline int registered = 0;

    // Ignores the count, the plant flag, the sprite and the species: every clutch gets a blank
    // picture of the same size. On failure egg.picture is left untouched.
    static i16 make_picture(i16, bool, Offscreen_Port*, Egg_Record& egg, i16) {
        const Rect16 rect{0, 0, 15, 40};
        Offscreen_Port* picture = nullptr;
        const CurrentPortScope keep;
        if (New_Offscreen(&picture, 8, &rect) != 0) return kCodeOutOfMemory;
        // The picture is handed over together with Dispose_Offscreen, so the egg record's
        // reference takes care of disposing of it.
        egg.picture = OffscreenRef(picture, &Dispose_Offscreen);
        return 0;
    }
    // The id is taken only on success, so a failed attempt uses none up and the first clutch
    // written in a test is always 700.
    static i16 export_egg(Egg_Record& egg, i16, i16) {
        if (export_result != 0) return export_result;
        egg.id = next_id++;
        return 0;
    }
    static i16 register_egg(i16) {
        ++registered;
        return 0;
    }
    struct Services : BreedingServices {
        i16 make_egg_picture(i16 count, bool on_plant, Offscreen_Port* egg_sprite, Egg_Record& egg,
                             i16 species) override {
            return make_picture(count, on_plant, egg_sprite, egg, species);
        }
        i16 export_egg_records(Egg_Record& egg, i16 mother, i16 father) override {
            return export_egg(egg, mother, father);
        }
        // The qualified name is needed: inside Services a plain register_egg would find this
        // method itself and call it without end.
        i16 register_egg(i16 egg) override { return FakeBreedingLayers::register_egg(egg); }
    };
    static inline Services services;
};

// Answers every question with "go on".
struct GoOnHost : simtest::RecordingHost {
    // Only alerts are answered here; other messages keep the recording host's behaviour.
    intptr_t send_host_message(plat::Window window, u32 message, uintptr_t wparam,
                               intptr_t lparam) override {
        if (message == HOST_MSG_ALERT) return kHostAnswerGoOn;
        return RecordingHost::send_host_message(window, message, wparam, lparam);
    }
};

// Holds a tank with one female and two males, and one fish process that searches for a mate on her
// behalf. The tests call the step functions directly and choose the minutes and the random draws
// themselves, so nothing moves on unless a test says so.
class MatingTest : public simtest::SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        FakeBreedingLayers::export_result = 0;
        FakeBreedingLayers::next_id = 700;
        FakeBreedingLayers::registered = 0;
        Set_Breeding_Services(&FakeBreedingLayers::services);
        Species_Record& s = world().species[species];
        s.breed.babyType = 1;
        s.breed.birthrate = 4;
        // Equal limits leave the clutch size no room to vary, so the tests can expect exactly 12
        // eggs.
        s.min_clutch = s.max_clutch = 12;
        s.breed.eggOutTime = 1440;
        female = add_fish();
        fish(female).sex = 'F';
        male = add_fish();
        weaker = add_fish();
        // Makes the second male the lesser choice, so that pairing with the other one shows that
        // power decides.
        fish(weaker).condition.power = 10;
        // The tests read mover flags and the pair link from the fish's sprites, so each fish needs
        // its scene object.
        for (i16 f : {female, male, weaker}) add_fish_object(f);
        entry_index = add_process(kProcessFish, kFishMating, female, now());
    }
    void TearDown() override {
        Set_Breeding_Services(nullptr);
        SimTank::TearDown();
    }

    // Looks the entry up by index on each call, so no reference is held while steps add or remove
    // processes.
    Process_Entry& entry() { return world().processes[entry_index]; }
    // Each pair is the upper end of a range starting at 1 and the value wanted from it: {100, 15}
    // queues the raw draw that a roll of 1 to 100 turns into 15.
    static void script(std::initializer_list<std::pair<i16, i16>> ranged_values) {
        for (auto [hi, value] : ranged_values)
            toolbox::script_random({toolbox::random_draw_for(1, hi, value)});
    }
    i16 step(u32 minutes) { return Mating_Step(minutes, entry(), entry_index); }
    // Pairs the female with the stronger male with a successful readiness roll.
    void pair() {
        // A roll of 1 is within the limit with the lamp on or off, so pairing does not depend on
        // the light.
        script({{100, 1}});
        ASSERT_EQ(step(5), 0);
        ASSERT_EQ(fish(female).mating_state, 1);
    }
    // Lets simulated minutes pass on the clock.
    void pass_minutes(u32 minutes) {
        // The calendar and the aquarium's clock must move together. The step's own minutes are a
        // separate argument and do not advance either.
        calendar.seconds += minutes * 60;
        world().aquarium.clock = now();
    }
    // Pairs them and, four hours on with both arrived, lets a successful roll make her pregnant.
    void conceive() {
        ASSERT_NO_FATAL_FAILURE(pair());
        pass_minutes(240);
        // The fish do not swim in these tests, so their arrival at the meeting point is written
        // into the link by hand. Conception needs this, 240 minutes since the pairing and a roll
        // of at most 50.
        entry().link->arrivals = 2;
        script({{100, 1}});
        ASSERT_EQ(step(5), 0);
        // Holds for egg layers only; a live bearer goes on to kFishCarriedBrood, so its test
        // repeats these steps itself.
        ASSERT_EQ(entry().sub_kind, kFishPregnancy);
    }

    i16 female = -1, male = -1, weaker = -1, entry_index = -1;
};

TEST_F(MatingTest, ReadinessRoll_ByLamp_PairsWithTheStrongestFreeMale) {
    struct Case {
        const char* what;
        u8 lamp;
        i16 roll;
        bool pairs;
    };
    // The cases sit on both sides of each limit: up to 15 of 100 succeeds in the dark, up to 7
    // under the lamp.
    for (const Case& c : std::vector<Case>{{"dark, 15", 0, 15, true},
                                           {"dark, 16", 0, 16, false},
                                           {"lamp, 7", 1, 7, true},
                                           {"lamp, 8", 1, 8, false}}) {
        SCOPED_TRACE(c.what);
        // The cases share one tank, so the waiting time, both mates and the link of the case
        // before must be cleared or no new roll would be made.
        fish(female).mating_time = 0;
        Clear_Fish_Mating(female);
        Clear_Fish_Mating(male);
        entry().link.reset();
        world().light.lamp_on = c.lamp;
        host.events.clear();
        script({{100, c.roll}});
        EXPECT_EQ(step(5), 0);
        EXPECT_EQ(fish(female).mating_state, c.pairs ? 1 : 0);
        if (c.pairs) {
            EXPECT_EQ(fish(female).mate, male);
            EXPECT_EQ(fish(male).mate, female);
            ASSERT_TRUE(entry().link);
            // The process and the male's sprite share the same link.
            EXPECT_EQ(Find_Fish_Sprite_Handle(male)->link, entry().link);
            EXPECT_TRUE(Find_Fish_Sprite_Handle(female)->mover & kMoverPaired);
            EXPECT_EQ(host.events, (std::vector<Event>{{female, kEventPaired, 0}}));
        } else {
            // A failed roll starts a day of waiting: no roll is made within it.
            EXPECT_EQ(fish(female).mating_time, now());
            // One minute short of the 1440 of a full day. The draw queued next would succeed, so a
            // female still unpaired shows that it was not used.
            pass_minutes(1439);
            script({{100, 1}});
            EXPECT_EQ(step(5), 0);
            EXPECT_EQ(fish(female).mating_state, 0);
            // The unused draw must go, or the next case would roll it in place of its own.
            toolbox::context().random.scripted.clear();
        }
    }
}

TEST_F(MatingTest, EqualMales_TheFirstIsChosen_AndPowerZeroNever) {
    // With equal power the male with the lower index wins, and he was added first.
    fish(weaker).condition.power = fish(male).condition.power;
    EXPECT_EQ(Choose_Mate(female, species), male);
    fish(male).condition.power = 0;
    fish(weaker).condition.power = 0;
    EXPECT_EQ(Choose_Mate(female, species), kNoIndex);
}

TEST_F(MatingTest, RestInterval_FromBirthsPerYear) {
    fish(female).pregnancy.pregnancy_time = now();
    // 525600 minutes in a year / 4 births = 131400. The interval must be exceeded: at exactly
    // 131400 she still rests, at 131401 she may breed.
    pass_minutes(131400);  // a year / 4
    EXPECT_FALSE(Fish_Old_Enough_To_Breed(female));
    pass_minutes(1);
    EXPECT_TRUE(Fish_Old_Enough_To_Breed(female));
    // A species without births per year has no rest interval to wait out.
    world().species[species].breed.birthrate = 0;
    EXPECT_FALSE(Fish_Old_Enough_To_Breed(female));
}

TEST_F(MatingTest, Conception_ByRollAndArrivals) {
    struct Case {
        const char* what;
        u32 minutes;
        u16 arrivals;
        i16 roll;  // -1: no roll expected
        i16 sub_kind;
        u8 mating_state;
    };
    bool first = true;
    for (const Case& c : std::vector<Case>{
             {"before 240 minutes", 239, 2, -1, kFishMating, 1},
             {"three arrivals", 240, 3, -1, kFishMating, 1},
             {"roll 51 splits", 240, 2, 51, kFishMating, 0},
             {"roll 50 conceives", 240, 2, 50, kFishPregnancy, 0},
         }) {
        SCOPED_TRACE(c.what);
        if (!first) {
            // Each case needs a fresh tank. The framework itself runs the first SetUp and the last
            // TearDown, so only the changes between cases are made here.
            TearDown();
            SetUp();
        }
        first = false;
        pair();
        pass_minutes(c.minutes);
        entry().link->arrivals = c.arrivals;
        fish(female).condition.vigour = 0;  // no new meeting point while courting
        if (c.roll >= 0) script({{100, c.roll}});
        EXPECT_EQ(step(5), 0);
        EXPECT_EQ(entry().sub_kind, c.sub_kind);
        EXPECT_EQ(fish(female).mating_state, c.mating_state);
        if (c.roll == 51) {
            EXPECT_EQ(fish(female).mate, kNoIndex);
            // A split stamps pregnancy_time too, the time from which the rest interval between
            // broods is counted.
            EXPECT_EQ(fish(female).pregnancy.pregnancy_time, now());
            EXPECT_FALSE(entry().link);
        }
        if (c.sub_kind == kFishPregnancy) {
            EXPECT_EQ(fish(female).mate, male);  // kept: the laying is timed from the pairing
            EXPECT_TRUE(Find_Fish_Sprite_Handle(male)->mover & kMoverCoupled);
        }
        // A draw left over would mean that the expected roll was not made.
        EXPECT_TRUE(toolbox::context().random.scripted.empty());
    }
}

TEST_F(MatingTest, Laying_At250Minutes_PutsOneClutchInTheTank) {
    ASSERT_NO_FATAL_FAILURE(conceive());
    entry().link->arrivals = 2;
    entry().last_run = now();
    host.events.clear();

    // The clock stands 240 minutes after the pairing and the step's minutes count on top: 240 + 9
    // = 249 is too early, 240 + 10 = 250 is due. The clock does not move between the two calls.
    EXPECT_EQ(Pregnancy_Step(9, entry(), entry_index), kStepNotDue);  // 249 minutes
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(Pregnancy_Step(10, entry(), entry_index), 0);
    ASSERT_EQ(world().eggs.count(), 1);
    const Egg_Record& egg = world().eggs[0];
    EXPECT_EQ(egg.id, 700);
    EXPECT_EQ(egg.count, 12);
    EXPECT_EQ(egg.laid_time, now());
    EXPECT_EQ(egg.species, species);
    EXPECT_NE(Find_Egg_Sprite(0), kNoIndex);
    EXPECT_TRUE(Process_Exists(kProcessEgg, 0));
    EXPECT_TRUE(entry().value & kEggsLaid);
    EXPECT_EQ(FakeBreedingLayers::registered, 1);
    // The event's last value is the number of eggs.
    EXPECT_EQ(host.events, (std::vector<Event>{{female, kEventEggsLaid, 12}}));

    // The next step ends the pregnancy and the search starts again; no second clutch.
    EXPECT_EQ(Pregnancy_Step(10, entry(), entry_index), 0);
    EXPECT_EQ(entry().sub_kind, kFishMating);
    EXPECT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(fish(male).mate, kNoIndex);
    EXPECT_FALSE(Find_Fish_Sprite_Handle(male)->mover & kMoverCoupled);
}

// Species 600 guard their clutch: both parents start caring for it as it is laid, the pair ends
// at once and she searches again.
TEST_F(MatingTest, Laying_ByACaringSpecies_BothParentsGuardAndTheSearchStartsAgain) {
    // Guarding depends on the species id, so the test first makes sure that the fixture still
    // supplies a guarding one.
    ASSERT_EQ(world().species[species].id, 600);
    ASSERT_NO_FATAL_FAILURE(conceive());
    entry().link->arrivals = 2;
    entry().last_run = now();
    ASSERT_EQ(Pregnancy_Step(10, entry(), entry_index), 0);
    ASSERT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(world().eggs[0].guard_flags, 3);
    for (i16 parent : {male, female}) {
        ASSERT_TRUE(Has_Care_Record(parent));
        EXPECT_EQ(Care_Of(parent)->kind, kCareClutch);
        // The target is the clutch's index in the egg table, not its id.
        EXPECT_EQ(Care_Of(parent)->target, 0);
    }
    EXPECT_EQ(entry().sub_kind, kFishMating);
    EXPECT_EQ(fish(male).mate, kNoIndex);
    EXPECT_FALSE(Has_Care_Record(weaker));
}

TEST_F(MatingTest, FailedLaying_LeavesNoClutch_StopsOrTriesAgainByTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(conceive());
    entry().link->arrivals = 2;
    entry().last_run = now();
    FakeBreedingLayers::export_result = 18;
    // Counted before the failures, to show that no attempt leaves an egg object behind in the
    // scene.
    const i16 objects = world().scene.count();
    // Answered "stop", the turn fails; answered "go on", laying is tried again later.
    EXPECT_EQ(Pregnancy_Step(60, entry(), entry_index), kStepFatal);
    GoOnHost go_on;
    toolbox::set_host_services(&go_on);
    // Two failures in a row show that a failed attempt spoils neither the next one nor the
    // successful laying afterwards.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(Pregnancy_Step(60, entry(), entry_index), kStepNotDue);
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(world().scene.count(), objects);
    EXPECT_FALSE(entry().value & kEggsLaid);
    FakeBreedingLayers::export_result = 0;
    EXPECT_EQ(Pregnancy_Step(60, entry(), entry_index), 0);
    EXPECT_EQ(world().eggs.count(), 1);
    // go_on dies with this test, so the fixture's host must be put back first. An ASSERT added
    // before this line could return early and leave a dangling pointer.
    toolbox::set_host_services(&host);
}

// A clutch made but not started (the process list is full) is taken out of the egg table again.
TEST_F(MatingTest, ClutchThatCannotStart_IsNotKept) {
    ASSERT_NO_FATAL_FAILURE(conceive());
    entry().link->arrivals = 2;
    entry().last_run = now();
    // Also the index of the first filler entry: the closing loop removes at this same place until
    // the list has its old length again.
    const i16 processes = world().processes.count();
    while (world().processes.count() < 2307) add_process(kProcessFilter, 0, 0, now());
    GoOnHost go_on;
    toolbox::set_host_services(&go_on);
    EXPECT_EQ(Pregnancy_Step(60, entry(), entry_index), kStepNotDue);
    toolbox::set_host_services(&host);
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(Find_Egg_Sprite(0), kNoIndex);
    EXPECT_FALSE(entry().value & kEggsLaid);
    while (world().processes.count() > processes) Remove_Process_At(processes);
}

// A pregnancy not yet due when the tank closes is laid at the close and the pair ends there, so
// that the saved pair is no longer coupled (a species that does not guard: the laying itself
// leaves the pair together).
TEST_F(MatingTest, PregnancyPendingAtTheClose_IsLaidAndThePairEnds) {
    world().species[species].id = 700;
    ASSERT_NO_FATAL_FAILURE(conceive());

    // Only 240 minutes have passed since the pairing, 10 short of the laying, so the clutch can
    // come only from the closing call.
    EXPECT_EQ(Finish_Pending_Spawning(), 0);
    EXPECT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(fish(female).mate, kNoIndex);
    EXPECT_EQ(fish(male).mate, kNoIndex);
    EXPECT_FALSE(Find_Fish_Sprite_Handle(male)->mover & kMoverCoupled);
    EXPECT_FALSE(entry().link);
}

TEST_F(MatingTest, LiveBearer_ConceivesACarriedClutch) {
    // Must be set before conception, which chooses between a pregnancy and a carried brood.
    world().species[species].breed.babyType = 2;
    pair();
    pass_minutes(240);
    entry().link->arrivals = 2;
    host.events.clear();
    script({{100, 1}});
    ASSERT_EQ(step(5), 0);
    EXPECT_EQ(entry().sub_kind, kFishCarriedBrood);
    ASSERT_EQ(world().eggs.count(), 1);
    // A zero laying time and no sprite mark a clutch that is in the egg table but still inside the
    // mother.
    EXPECT_EQ(world().eggs[0].laid_time, 0u);
    EXPECT_EQ(Find_Egg_Sprite(0), kNoIndex);
    // Index 0 is a real clutch here, the first in the egg table.
    EXPECT_EQ(fish(female).pregnancy.carried_egg, 0);
    EXPECT_EQ(fish(female).pregnancy.pregnant, 1);
    // Unlike an egg layer, who keeps her mate until the laying, she is free of him at conception;
    // the event below still names him as the father.
    EXPECT_EQ(fish(female).mate, kNoIndex);
    EXPECT_EQ(host.events, (std::vector<Event>{{female, kEventConceived, male}}));
}

}  // namespace
