// Clutches that develop, hatch into named babies or are lost, and carried broods that are born.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/lumarind_api.h"
#include "model/fish_access.h"
#include "model/fish_links.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/clutches.h"
#include "simulation/breeding/genes_services.h"
#include "simulation/breeding/hatching.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_health.h"
#include "simulation/groups/group_tables.h"
#include "simulation/groups/parental_care.h"
#include "tests/common/group_indexes.h"
#include "tests/simulation/sim_fixture.h"
#include "toolbox/random.h"

using toolbox::kCodeStopped;

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

using simtest::Event;

// Stands for the presentation, the aquarium file, the ledger and the naming dialog.
struct FakeLayers {
    // The state is static because the service objects below are static too. It outlives a single
    // test, and the fixture's SetUp clears it.
    static inline std::vector<std::string> names;  // answered in turn; "" cancels
    static inline size_t asked = 0;
    static inline std::function<void()> while_asking;  // what happens while the name is asked
    static inline int registered = 0;
    // Left out of the reset in SetUp, so ids go on rising from 900 through the tests of one run.
    static inline u16 next_id = 900;
    static inline bool hiding_place_exists = false;
    static inline bool point_hidden = false;

    // Builds a name with its length in byte 0 and the text from byte 1: "Ai" becomes 2, 'A', 'i'.
    // The text must fit behind the length byte, as no check is made.
    static Name33 name_of(const std::string& text) {
        Name33 name{};
        name[0] = static_cast<u8>(text.size());
        std::copy(text.begin(), text.end(), name.begin() + 1);
        return name;
    }
    static i16 ask(const Fish_Record&, i16, Name33& name) {
        // Runs before the answer is given, so a test can change the tank while the dialog is open.
        if (while_asking) while_asking();
        // Once the scripted names are used up the answer is "baby", so a test that does not care
        // about names need not list them. Each call counts, including one repeated after a name
        // was refused.
        const std::string answer = asked < names.size() ? names[asked] : "baby";
        ++asked;
        // A cancelled question leaves the name as the caller passed it in.
        if (answer.empty()) return kCodeStopped;
        name = name_of(answer);
        return 0;
    }
    static i16 spawning(Rect16& rect) {
        rect = {};
        // The rect is emptied in both cases; the returned index alone says whether there is a
        // place.
        return hiding_place_exists ? 1 : kNoIndex;
    }
    static bool hidden(Point16) { return point_hidden; }
    static i16 new_id() { return static_cast<i16>(next_id++); }
    // Writes nothing to a file, but gives the fish its id as a successful export must.
    static i16 export_fish(Fish_Record& fish, i16, u16 id) {
        fish.id = id;
        return 0;
    }
    static i16 register_fish(i16) {
        ++registered;
        return 0;
    }
    // Whether a deletion gives back the fish's sprite-set reference, as the tank's does.
    static inline bool delete_releases = false;
    static OsErr delete_fish(i16 fish) {
        // Must come before the record is removed, since releasing reads the sprite set out of it.
        // The processes and the sprite are likewise looked up by the fish's index while that index
        // still means this fish.
        if (delete_releases) genes_services().release_pattern(fish);
        Remove_Processes_Of(kProcessFish, fish);
        Remove_Sprite_At(Find_Fish_Sprite(fish));
        world().fish.remove(fish);
        return 0;
    }
    // The aquarium file's changes: what the commits answer, and the clutches whose resources
    // left it in a change that was committed.
    static inline i16 commit_result = 0;
    static inline std::vector<u16> pending_removals;
    static inline std::vector<u16> clutches_removed;
    struct Change : AquariumChange {
        // A commit that succeeds moves the waiting ids to clutches_removed. A failed one drops
        // them, and in both cases the waiting list is empty for the next change.
        i16 commit() override {
            if (commit_result == 0) {
                clutches_removed.insert(clutches_removed.end(), pending_removals.begin(),
                                        pending_removals.end());
            }
            pending_removals.clear();
            return commit_result;
        }
    };
    struct Services : BreedingServices {
        i16 find_spawning_plant(Rect16& rect) override { return spawning(rect); }
        bool point_in_plant_or_accessory(Point16 point) override { return hidden(point); }
        i16 new_fish_id(i16& id) override {
            id = new_id();
            return 0;
        }
        i16 export_fish_records(Fish_Record& fish, i16 egg, u16 id) override {
            return export_fish(fish, egg, id);
        }
        // The qualified name is needed: inside this class the plain name would find the method
        // itself and call it without end. The same holds for delete_fish below.
        i16 register_fish(i16 fish) override { return FakeLayers::register_fish(fish); }
        OsErr delete_fish(i16 fish) override { return FakeLayers::delete_fish(fish); }
        // The id is only put on the waiting list here; it counts as removed once the change is
        // committed.
        i16 remove_egg_resources(u16 id) override {
            pending_removals.push_back(id);
            return 0;
        }
        // The caller owns the change. The waiting ids live in the static list and not in the
        // object, so two changes open at once would share them.
        std::unique_ptr<AquariumChange> begin_change() override {
            return std::make_unique<Change>();
        }
    };
    static inline Services services;
    struct Namer : FishNamer {
        i16 ask_fish_name(const Fish_Record& fish, i16 egg, Name33& name) override {
            return ask(fish, egg, name);
        }
    };
    static inline Namer namer;
};

class HatchingTest : public simtest::SimTank {
  protected:
    // Some tests call TearDown and SetUp again for each of their cases, so everything a case may
    // have altered is reset here.
    void SetUp() override {
        SimTank::SetUp();
        FakeLayers::names.clear();
        FakeLayers::asked = 0;
        FakeLayers::while_asking = nullptr;
        FakeLayers::registered = 0;
        FakeLayers::hiding_place_exists = false;
        FakeLayers::point_hidden = false;
        FakeLayers::delete_releases = false;
        FakeLayers::commit_result = 0;
        FakeLayers::pending_removals.clear();
        FakeLayers::clutches_removed.clear();
        Set_Breeding_Services(&FakeLayers::services);
        Set_Fish_Namer(&FakeLayers::namer);
        Species_Record& s = world().species[species];
        // Half of the eggs live and a clutch is due after 1440 minutes. The expected numbers in
        // the tests are worked out from these two values.
        s.breed.livingChance = 50;
        s.breed.eggOutTime = 1440;
    }
    void TearDown() override {
        // The services are unbound before the base takes the tank down, in the reverse of the
        // order in which SetUp bound them.
        Set_Fish_Namer(nullptr);
        Set_Breeding_Services(nullptr);
        SimTank::TearDown();
    }

    // Adds the record alone, without a picture in the scene. Tests of carried broods pass 0 as the
    // laying time; the default of 1 stands for a clutch laid in the tank.
    i16 add_clutch(i16 count, u32 laid_time = 1) {
        Egg_Record egg;
        egg.species = species;
        egg.count = count;
        egg.laid_time = laid_time;
        egg.name = FakeLayers::name_of("Clutch");
        i16 index = kNoIndex;
        EXPECT_EQ(Add_Egg_Record(egg, index), 0);
        return index;
    }
    void add_adults(int n) {
        for (int i = 0; i < n; ++i) add_fish();
    }
    // Life stage 2 is the stage newborns get, so these fish do not count as adults.
    void add_young(int n) {
        for (int i = 0; i < n; ++i) fish(add_fish()).life_stage = 2;
    }
};

TEST_F(HatchingTest, BabyCount_ByLivingChanceHidingPlacesAndCrowding) {
    struct Case {
        const char* what;
        bool spawning_place;
        bool hidden;
        int adults;
        int young;
        i16 babies;
        int dead_adults = 0;  // of the adults
    };
    for (const Case& c : std::vector<Case>{
             {"no hiding places, 2 adults", false, false, 2, 0, 7},
             {"spawning place elsewhere, 5 adults of 10", true, false, 5, 5, 7},
             {"the same with two of the adults dead", true, false, 5, 5, 7, 2},
             {"hidden, 2 adults", true, true, 2, 0, 10},
         }) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty tank, since fish and plants left from the one before would
        // change the crowding.
        TearDown();
        SetUp();
        FakeLayers::hiding_place_exists = c.spawning_place;
        FakeLayers::point_hidden = c.hidden;
        if (c.spawning_place) {
            Plant_Record plant;
            i16 at = kNoIndex;
            ASSERT_EQ(world().plants.append(plant, at), 0);
        }
        add_adults(c.adults);
        // The adults are added first and take the indexes from 0, so the first dead_adults records
        // are adults and not young.
        for (i16 f = 0; f < c.dead_adults; ++f) fish(f).death_time = now();
        add_young(c.young);
        EXPECT_EQ(Calc_Baby_Count(add_clutch(20), {100, 100}), c.babies);
    }
}

TEST_F(HatchingTest, Clutch_HatchesAtItsEggTime_IntoNamedRegisteredBabies) {
    add_adults(2);
    const i16 egg = add_clutch(10);
    // One minute short of the due time. The first step brings the age to 1440 and still hatches
    // nothing; the clutch hatches in the step after it.
    world().eggs[egg].age = 1439;
    host.events.clear();
    EXPECT_EQ(Develop_Egg(1, egg), 0);  // 1439 minutes old: not yet
    EXPECT_EQ(world().eggs[egg].age, 1440u);
    // Three young take four answers because the second "Ai" is refused; "Mio" and "Kei" are left
    // over.
    FakeLayers::names = {"Ai", "Ai", "Ren", "Sora", "Mio", "Kei"};
    EXPECT_EQ(Develop_Egg(1, egg), kStepRemoved);
    EXPECT_EQ(world().eggs.count(), 0);
    // 10 x 50 % x 0.7 = 3 young, the second asked twice after its name was taken.
    ASSERT_EQ(world().fish.count(), 5);
    EXPECT_EQ(FakeLayers::registered, 3);
    std::vector<std::string> names;
    // The two adults hold indexes 0 and 1, so the newborns follow at 2 to 4.
    for (i16 f = 2; f < 5; ++f) {
        const Fish_Record& baby = fish(f);
        // The length in byte 0 bounds the text, which starts at byte 1.
        names.emplace_back(reinterpret_cast<const char*>(baby.name.data() + 1), baby.name[0]);
        EXPECT_EQ(baby.life_stage, 2);
        EXPECT_EQ(baby.species, species);
        EXPECT_NE(Find_Fish_Sprite(f), kNoIndex);
        EXPECT_TRUE(Process_Exists(kProcessFish, f));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ai", "Ren", "Sora"}));
    EXPECT_EQ(host.alerts.size(), 1u);  // the note that the name is taken
    // The comparison covers the whole list: one event, under the clutch's index, carrying the
    // number of young.
    EXPECT_EQ(host.events, (std::vector<Event>{{egg, kEventHatched, 3}}));
}

// A roll of 1..100 below 51 makes a male, 51 and above a female.
TEST_F(HatchingTest, NewbornSex_ByTheRollBoundary) {
    const i16 egg = add_clutch(10);
    // Both ends of the range and the two rolls on either side of the boundary.
    const std::pair<i16, u8> cases[] = {{1, 'M'}, {50, 'M'}, {51, 'F'}, {100, 'F'}};
    for (const auto& [roll, sex] : cases) {
        // random_draw_for turns the wanted roll into the draw that yields it. A single draw is
        // scripted, so the sex must be the first thing Init_Baby_Fish draws; another draw placed
        // ahead of it would use up this value.
        toolbox::script_random({toolbox::random_draw_for(1, 100, roll)});
        Fish_Record baby;
        ASSERT_EQ(Init_Baby_Fish(baby, egg, 77, {}), 0);
        EXPECT_EQ(baby.sex, sex) << roll;
    }
}

// The clutch stays as it was: without a picture in the scene it gets none.
TEST_F(HatchingTest, CancelledNaming_KeepsTheClutchForALaterStep) {
    const i16 egg = add_clutch(10);
    world().eggs[egg].age = 1440;
    const i16 objects = world().scene.count();
    // The first baby is named and the second is cancelled, so the hatching has to undo work
    // already done and not merely decline to start.
    FakeLayers::names = {"Ai", ""};
    EXPECT_EQ(Develop_Egg(1, egg), kStepNotDue);
    EXPECT_EQ(world().fish.count(), 0);  // the first baby was taken out again
    ASSERT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(world().eggs[egg].count, 10);
    // Registration waits until the whole brood is named, otherwise "Ai" would already have been
    // registered.
    EXPECT_EQ(FakeLayers::registered, 0);
    EXPECT_EQ(world().scene.count(), objects);
}

// A hatching put off (the naming cancelled) puts the clutch's picture back in the tank; when the
// scene filled up while the name was asked, the clutch leaves instead of staying unseen.
TEST_F(HatchingTest, CancelledNaming_PutsTheClutchsPictureBack_OrWithoutRoomRemovesTheClutch) {
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "room" : "the scene full");
        TearDown();
        SetUp();
        const i16 egg = add_clutch(10);
        world().eggs[egg].age = 1440;
        // The clutch's picture is inserted by hand, because add_clutch makes only the record.
        Scene_Object clutch;
        clutch.type = kSceneEgg;
        clutch.index = egg;
        clutch.rect = Rect16{300, 200, 310, 230};
        i16 at = -1;
        ASSERT_EQ(Insert_Sprite(clutch, at), 0);
        FakeLayers::names = {""};
        if (!room) {
            // The filling happens during the question, when the clutch's own picture is out of the
            // scene, so its former place is taken as well.
            FakeLayers::while_asking = [] {
                Scene_Object other;
                i16 at = -1;
                while (!world().scene.full()) ASSERT_EQ(Insert_Sprite(other, at), 0);
            };
        }
        EXPECT_EQ(Hatch_Egg(egg), room ? kStepNotDue : kStepRemoved);
        ASSERT_EQ(world().eggs.count(), room ? 1 : 0);
        if (room) {
            // The index itself is not checked, as the picture may return at another place in the
            // scene.
            EXPECT_NE(Find_Egg_Sprite(egg), kNoIndex);
        }
    }
}

// Whichever way a hatching goes (the young born, the clutch lost, the naming cancelled so that the
// clutch stays), the egg dialogs are told to refill once after it with a bare egg refresh (2702
// without text); while the clock catches up nothing is posted.
TEST_F(HatchingTest, EveryHatching_PostsOneBareEggRefresh) {
    struct Refresh {
        uintptr_t code;
        bool text;
        // Lets the lists be compared as a whole, which checks the number of refreshes along with
        // their contents.
        bool operator==(const Refresh&) const = default;
    };
    struct Program : simtest::RecordingHost {
        // Reports a connected host window, so that messages are posted to it and can be recorded
        // here.
        bool connected() const override { return true; }
        bool post_host_message(plat::Window, u32 message, uintptr_t wparam, intptr_t,
                               plat::Payload payload) override {
            // Other messages are accepted without being recorded, so they do not disturb the
            // count.
            if (message == lumarind_api::HOST_MSG_REFRESH)
                refreshes.push_back({wparam, payload != nullptr});
            return true;
        }
        std::vector<Refresh> refreshes;
    } program;
    // With 10 eggs and a living chance of 50 three names are needed. A chance of 0 leaves no
    // young, so the lost clutch needs none.
    struct Case {
        const char* what;
        std::vector<std::string> names;  // "" cancels the naming
        i16 living_chance;
        bool catching_up;
        i16 step;
    } const cases[] = {
        {"born", {"Ai", "Ren", "Sora"}, 50, false, kStepRemoved},
        {"lost", {}, 0, false, kStepRemoved},
        {"naming cancelled", {""}, 50, false, kStepNotDue},
        {"catching up", {"Ai", "Ren", "Sora"}, 50, true, kStepRemoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Bound after SetUp and replaced by the fixture's host at the end of the pass, so the tank
        // is set up and taken down with its own host and no pointer to this local object stays
        // behind.
        toolbox::set_host_services(&program);
        program.refreshes.clear();
        add_adults(2);
        world().species[species].breed.livingChance = c.living_chance;
        const i16 egg = add_clutch(10);
        world().eggs[egg].age = 1440;
        // Set just before the hatching; it alone makes the last case differ from the first.
        world().run.Catch_Up_Flag = c.catching_up ? 1 : 0;
        FakeLayers::names = c.names;
        EXPECT_EQ(Hatch_Egg(egg), c.step);
        const std::vector<Refresh> expected =
            c.catching_up ? std::vector<Refresh>{} : std::vector<Refresh>{{2702, false}};
        // Refreshes that carry text are left out, since the test is about the bare one alone.
        std::vector<Refresh> bare;
        for (const Refresh& r : program.refreshes)
            if (!r.text) bare.push_back(r);
        EXPECT_EQ(bare, expected);
        toolbox::set_host_services(&host);
    }
}

// The young of a hatching or a birth and the clutch's leaving are stored in one change of the
// aquarium file. When it is not stored the user is asked (question 2014): going on leaves the
// tank as it was, the clutch with all its eggs and none of its young, to be born later; giving up
// removes the clutch without young.
TEST_F(HatchingTest, YoungThatCannotBeStored_AreAskedAboutAndLeaveTheClutchOrNothing) {
    struct Answering : simtest::RecordingHost {
        bool go_on = true;
        int questions = 0;
        intptr_t send_host_message(plat::Window window, u32 message, uintptr_t wparam,
                                   intptr_t lparam) override {
            // Only the alert is answered by the test; all other messages go on to the recording
            // host.
            if (message != lumarind_api::HOST_MSG_ALERT)
                return RecordingHost::send_host_message(window, message, wparam, lparam);
            // Counted so that the test can tell one question from none or from a repeated one.
            ++questions;
            return go_on ? lumarind_api::kHostAnswerGoOn : 0;
        }
    } program;
    // fish_after starts from the mother and one more adult. 10 eggs x 50 % x 0.7 add 3 young where
    // the change is stored.
    struct Case {
        const char* what;
        bool carried;
        i16 commit;
        bool go_on;
        bool clutch_stays;
        i16 fish_after;
    } const cases[] = {
        {"hatched", false, 0, true, false, 2 + 3},
        {"born", true, 0, true, false, 2 + 3},
        {"hatching not stored, tried again", false, 47, true, true, 2},
        {"birth not stored, tried again", true, 47, true, true, 2},
        {"hatching not stored, given up", false, 47, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        toolbox::set_host_services(&program);
        // The program object is shared by all cases, so its answer and its count are set anew for
        // each.
        program.go_on = c.go_on;
        program.questions = 0;
        const i16 mother = add_fish();
        fish(mother).sex = 'F';
        add_fish_object(mother);
        add_adults(1);
        const i16 egg = add_clutch(10, c.carried ? 0 : 1);
        // A recognisable id, looked for in clutches_removed at the end.
        world().eggs[egg].id = 601;
        world().eggs[egg].age = 1440;
        FakeLayers::commit_result = c.commit;
        i16 step = 0;
        // A carried brood needs both halves of the link: the mother's pregnancy names the egg, and
        // her process entry has the kind of a carried brood.
        if (c.carried) {
            fish(mother).pregnancy = {1, now(), egg, 0};
            const i16 entry = add_process(kProcessFish, kFishCarriedBrood, mother, now());
            step = Give_Birth(world().processes[entry], egg);
            // After a birth the same entry goes on as the mother's mating process. When the brood
            // stays, the entry must keep its kind, or the birth would not be tried again.
            EXPECT_EQ(world().processes[entry].sub_kind,
                      c.clutch_stays ? kFishCarriedBrood : kFishMating);
        } else {
            step = Hatch_Egg(egg);
        }
        // kStepNotDue is the answer for a clutch that stays; the other results are not told apart
        // here.
        EXPECT_EQ(step == kStepNotDue, c.clutch_stays);
        EXPECT_EQ(program.questions, c.commit != 0 ? 1 : 0);
        EXPECT_EQ(world().fish.count(), c.fish_after);
        // The two adults were added directly, so just the young can be registered, and none may be
        // when the change was not stored.
        EXPECT_EQ(FakeLayers::registered, c.fish_after - 2);
        // Checked with an assertion because the lines below index the clutch.
        ASSERT_EQ(world().eggs.count(), c.clutch_stays ? 1 : 0);
        if (c.clutch_stays) {
            EXPECT_EQ(world().eggs[egg].count, 10);
            EXPECT_EQ(fish(mother).pregnancy.carried_egg, c.carried ? egg : kNoIndex);
        }
        // The clutch's resources left the file with the young, or not at all; a clutch given up
        // leaves on its own.
        EXPECT_EQ(FakeLayers::clutches_removed,
                  c.commit == 0 ? std::vector<u16>{601} : std::vector<u16>{});
        toolbox::set_host_services(&host);
    }
}

TEST_F(HatchingTest, UnsuitableWater_CostsEggsOverAnHour) {
    const i16 egg = add_clutch(24);
    world().water.temperature = 3000;  // far outside every range
    ASSERT_FALSE(Is_Water_Acceptable(species));
    // An hour or less is put off without touching the count. At 61 minutes the loss is taken, with
    // the fraction dropped.
    EXPECT_EQ(Egg_Water_Loss(60, egg), kStepNotDue);
    EXPECT_EQ(world().eggs[egg].count, 24);
    EXPECT_EQ(Egg_Water_Loss(61, egg), 0);
    EXPECT_EQ(world().eggs[egg].count, 24 - 1);  // 24 x 61 / 1440 = 1.02
    host.events.clear();
    // A full day costs 23 x 1440 / 1440 = 23, which is all the eggs left, and the clutch is
    // removed.
    EXPECT_EQ(Egg_Water_Loss(1440, egg), kStepRemoved);
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(host.events, (std::vector<Event>{{egg, kEventClutchLost, kDetailNoneSurvived}}));
}

// A clutch that the water ends is reported as eaten by adults only where a living adult is.
TEST_F(HatchingTest, ClutchLostToTheWater_EatenOnlyWhereALivingAdultIs) {
    struct Case {
        const char* what;
        bool adult, dead;
        i16 detail;
    };
    const Case cases[] = {
        {"no fish", false, false, kDetailNoneSurvived},
        {"a dead adult", true, true, kDetailNoneSurvived},
        {"a living adult", true, false, kDetailEaten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();  // each case in a fresh tank
        SetUp();
        world().water.temperature = 3000;
        if (c.adult) {
            const i16 f = add_fish();
            // A death time other than zero marks the fish as dead; its record stays in the tank.
            if (c.dead) fish(f).death_time = now();
        }
        const i16 egg = add_clutch(3);
        host.events.clear();
        // Three eggs over a whole day lose 3 x 1440 / 1440 = 3, so the water alone ends the clutch
        // in all three cases and just the reported reason differs.
        EXPECT_EQ(Egg_Water_Loss(1440, egg), kStepRemoved);
        EXPECT_EQ(host.events, (std::vector<Event>{{egg, kEventClutchLost, c.detail}}));
    }
}

TEST_F(HatchingTest, CarriedBrood_IsBornWhenDeveloped) {
    const i16 mother = add_fish();
    fish(mother).sex = 'F';
    add_fish_object(mother);
    // With the mother this makes two adults, the same crowding as in the other tests with a factor
    // of 0.7.
    add_adults(1);
    const i16 egg = add_clutch(20, 0);
    fish(mother).pregnancy = {1, now(), egg, 0};
    const i16 entry = add_process(kProcessFish, kFishCarriedBrood, mother, now());
    // The reference is read again after the birth, so it relies on the entry staying in place
    // while the young are added to the tank.
    Process_Entry& e = world().processes[entry];
    // Less than an hour is not due. The 1439 minutes that follow leave the brood unborn, and the
    // next hour brings the birth.
    EXPECT_EQ(Carried_Brood_Step(59, e, entry), kStepNotDue);
    EXPECT_EQ(Carried_Brood_Step(1439, e, entry), 0);
    EXPECT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(Carried_Brood_Step(60, e, entry), 0);
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(world().fish.count(), 2 + 7);  // 20 x 50 % x 0.7
    // The entry is turned over to mating instead of being removed, which is why the step returns 0
    // and not kStepRemoved. The pregnancy is cleared with it and its time set to now.
    EXPECT_EQ(e.sub_kind, kFishMating);
    EXPECT_EQ(fish(mother).pregnancy.carried_egg, kNoIndex);
    EXPECT_EQ(fish(mother).pregnancy.pregnant, 0);
    EXPECT_EQ(fish(mother).pregnancy.pregnancy_time, now());
}

TEST_F(HatchingTest, WeakMother_LosesHerBrood) {
    const i16 mother = add_fish();
    fish(mother).condition.health = 20;  // below 1.4 x 30
    add_fish_object(mother);
    const i16 egg = add_clutch(10, 0);
    fish(mother).pregnancy = {1, now(), egg, 0};
    const i16 entry = add_process(kProcessFish, kFishCarriedBrood, mother, now());
    Process_Entry& e = world().processes[entry];
    EXPECT_EQ(Carried_Brood_Step(144, e, entry), 0);
    EXPECT_EQ(world().eggs[egg].count, 9);  // 10 x 144 / 1440 lost
    // A single egg is left, so that the next loss ends the brood.
    world().eggs[egg].count = 1;
    host.events.clear();
    EXPECT_EQ(Carried_Brood_Step(1000, e, entry), 0);
    // A lost brood is reported under the mother's index, where a lost clutch is reported under its
    // own.
    EXPECT_EQ(host.events, (std::vector<Event>{{mother, kEventBroodLost, kDetailNoneSurvived}}));
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(e.sub_kind, kFishMating);
}

// The first draw chooses between blending and mutating, the second is the first parent's share in
// percent. With a share of 1, 80 x 0.01 + 20 x 0.99 = 20.6, rounded to 21; with a share of 100 the
// result is the first parent's 80.
TEST_F(HatchingTest, MixTrait_BlendsBothParentsOrMutates) {
    auto draws = [](i16 roll, i16 p) {
        toolbox::script_random(
            {toolbox::random_draw_for(1, 100, roll), toolbox::random_draw_for(1, 100, p)});
    };
    draws(3, 1);
    EXPECT_EQ(Mix_Trait(80, 20, 0, 99), 21);
    draws(3, 100);
    EXPECT_EQ(Mix_Trait(80, 20, 0, 99), 80);
    draws(2, 50);
    // Queued behind the two draws above. Roll 2 mutates where roll 3 blended, so the result is
    // this new value from the range 5 to 100, and the parents' 80 and 20 have no part in it.
    toolbox::script_random({toolbox::random_draw_for(5, 100, 77)});
    EXPECT_EQ(Mix_Trait(80, 20, 5, 100), 77);
}

// Stands for the colour genetics: scripted results, and a record of the sprite-set references
// that newborns take and give back.
struct FakeGenes {
    // Results are handed out from the front, one for each call. A list that is empty or used up
    // answers 0, which is success, so a test lists results only up to the failure it wants.
    static inline std::vector<i16> inherit_results;
    static inline std::vector<i16> apply_results;
    static inline u8 sex = 'F';
    static inline std::vector<u16> inherited;
    static inline std::vector<i16> released;
    // Goes up with each set taken and down with each one given back; 0 at the end means nothing is
    // still held.
    static inline int references = 0;

    // The sex is not reset here, so a test that depends on it has to set it.
    static void clear() {
        inherit_results.clear();
        apply_results.clear();
        inherited.clear();
        released.clear();
        references = 0;
    }
    static i16 next(std::vector<i16>& results) {
        if (results.empty()) return 0;
        const i16 r = results.front();
        results.erase(results.begin());
        return r;
    }
    static i16 inherit(u16 baby, u16, u8& out) {
        const i16 r = next(inherit_results);
        // A failed draw records no baby and leaves the caller's sex as it was.
        if (r == 0) {
            inherited.push_back(baby);
            out = sex;
        }
        return r;
    }
    // Writes set 7 as the lookup would, and takes a reference only when it succeeds.
    static i16 apply(u16, Fish_Record& fish) {
        // Written before the result is known, so a failed call leaves set 7 in the record without
        // a reference behind it. Releasing such a fish with the set still in place would take the
        // count to -1.
        fish.sprite_set = 7;
        const i16 r = next(apply_results);
        if (r == 0) ++references;
        return r;
    }
    static void release(i16 fish) {
        released.push_back(fish);
        // Reads the fish's record, so it must be called before the fish is removed. A fish without
        // a set is still listed as released but does not lower the count.
        if (world().fish[fish].sprite_set != kNoIndex) --references;
    }
    struct Services : GenesServices {
        bool has_genes(i16) override { return true; }
        i16 inherit_genes(u16 baby_id, u16 egg_id, u8& sex) override {
            return inherit(baby_id, egg_id, sex);
        }
        i16 apply_fish_genes(u16 fish_id, Fish_Record& fish) override {
            return apply(fish_id, fish);
        }
        void release_pattern(i16 fish) override { release(fish); }
    };
    static inline Services services;
};

class HatchingGenesTest : public HatchingTest {
  protected:
    // The base resets the tank and the layers first. The two adults added at the end put the first
    // newborn at index 2.
    void SetUp() override {
        HatchingTest::SetUp();
        FakeGenes::clear();
        Set_Genes_Services(&FakeGenes::services);
        world().species[species].id = 3200;
        add_adults(2);
    }
    void TearDown() override {
        Set_Genes_Services(nullptr);
        HatchingTest::TearDown();
    }
    // Ten eggs at their due time, which give 3 young with the two adults in the tank.
    i16 due_clutch() {
        const i16 egg = add_clutch(10);
        world().eggs[egg].age = 1440;
        return egg;
    }
};

TEST_F(HatchingGenesTest, NewbornsTakeTheSexOfTheirGenes) {
    FakeGenes::sex = 'F';
    EXPECT_EQ(Develop_Egg(1, due_clutch()), kStepRemoved);
    ASSERT_EQ(world().fish.count(), 5);
    // One draw of genes for each baby, and further down one reference for each, since all three
    // stay in the tank.
    EXPECT_EQ(FakeGenes::inherited.size(), 3u);
    for (i16 f = 2; f < 5; ++f) {
        EXPECT_EQ(fish(f).sex, 'F');
        EXPECT_EQ(fish(f).sprite_set, 7);
    }
    EXPECT_EQ(FakeGenes::references, 3);
}

// The two cases fail the second baby at different points: while its genes are drawn, and after
// that while its sprite set is loaded. In both, the first baby is already in the tank and has to
// be taken out again.
TEST_F(HatchingGenesTest, FailedGenesEndTheHatchingWithoutLeavingAReference) {
    struct Case {
        const char* what;
        std::vector<i16> inherit;
        std::vector<i16> apply;
    } cases[] = {
        {"the second baby's genes cannot be drawn", {0, 1096}, {}},
        {"the second baby's set cannot be loaded", {}, {0, 18}},
    };
    for (const Case& c : cases) {
        FakeGenes::clear();
        FakeGenes::inherit_results = c.inherit;
        FakeGenes::apply_results = c.apply;
        FakeLayers::names = {"Ai", "Ren", "Sora"};
        // The cases share one tank without a new SetUp, so the count of names asked starts again
        // by hand.
        FakeLayers::asked = 0;
        // With this set, deleting a fish gives back its reference as well, so the first baby's
        // removal must bring the count to 0 without a second release.
        FakeLayers::delete_releases = true;
        const i16 egg = due_clutch();
        const i16 step = Develop_Egg(1, egg);
        EXPECT_EQ(world().fish.count(), 2) << c.what;
        // Only the first baby held a reference, and it was given back when it went.
        EXPECT_EQ(FakeGenes::released.size(), 1u) << c.what;
        EXPECT_EQ(FakeGenes::references, 0) << c.what;
        // Either result is accepted for the clutch. If it stayed, it is removed so that the next
        // case starts without it.
        if (step == kStepNotDue) world().eggs.remove(egg);
    }
}

}  // namespace

namespace {

// The parents' care follows clutches that leave the tank, as the engine binds it.
class CaringHatchingTest : public HatchingTest {
  protected:
    // The parents' names and ids are written before they are copied into the clutch, and the
    // clutch must name both before their care starts.
    void SetUp() override {
        HatchingTest::SetUp();
        Set_Egg_Removal_Steps(&care_steps);
        father = add_fish();
        mother = add_fish();
        fish(mother).sex = 'F';
        // The first element spells out the tuple type; the second is a braced list converted to
        // it.
        for (auto [f, name, id] : {std::tuple{father, "Dad", 8u}, {mother, "Mum", 7u}}) {
            fish(f).name = FakeLayers::name_of(name);
            fish(f).own_id = id;
        }
        egg = add_clutch(10);
        Egg_Record& e = world().eggs[egg];
        e.father = {fish(father).name, 8};
        e.mother = {fish(mother).name, 7};
        Start_Clutch_Care(father, mother, egg);
    }
    void TearDown() override {
        // Unbound before the base takes the tank down, so that clearing the tank does not run the
        // care steps.
        Set_Egg_Removal_Steps(nullptr);
        HatchingTest::TearDown();
    }
    // Connects the removal of a clutch to the parents' care: the first step releases the parents,
    // the second takes the clutch out of the guards' records.
    struct CareSteps : EggRemovalSteps {
        void leaving(i16 egg) override { Release_Egg_Parents(egg); }
        void removed(i16 egg) override { Drop_Egg_From_Guards(egg); }
    };
    static inline CareSteps care_steps;
    i16 father = -1, mother = -1, egg = -1;
};

TEST_F(CaringHatchingTest, GuardedClutch_HatchesIntoOneBroodThatItsParentsLead) {
    // Both parents are on guard at the start, which gives flags of 3; the brood must show the same
    // value after the hatching.
    ASSERT_EQ(world().eggs[egg].guard_flags, 3);
    world().eggs[egg].age = 1440;
    FakeLayers::names = {"Ai", "Ren", "Sora"};
    EXPECT_EQ(Develop_Egg(1, egg), kStepRemoved);
    ASSERT_EQ(world().fish.count(), 5);
    ASSERT_EQ(brood_table().size(), 1u);
    // All three young point to the same brood, index 0, which is the one entry in the table.
    for (i16 baby = 2; baby < 5; ++baby) EXPECT_EQ(fish(baby).brood, 0);
    EXPECT_EQ(brood_table()[0].area.members, 3);
    EXPECT_EQ(brood_table()[0].guard_flags, 3) << "the parents went from the clutch to the young";
    for (i16 parent : {father, mother}) {
        // Checked first because Care_Of is dereferenced in the next lines. The care must now name
        // the brood by its index and no longer the clutch.
        ASSERT_TRUE(Has_Care_Record(parent));
        EXPECT_EQ(Care_Of(parent)->kind, kCareBrood);
        EXPECT_EQ(Care_Of(parent)->target, 0);
    }
    EXPECT_EQ(testing_groups::Stale_Group_Indexes(), "");
}

TEST_F(CaringHatchingTest, GuardedClutch_LosesFewerEggsInUnsuitableWater) {
    world().water.temperature = 3000;
    world().eggs[egg].count = 100;
    // Flags of 0 lose 10 eggs, of 1 lose 9 and of 3 lose 7, so a second guard saves more than the
    // first did.
    for (auto [flags, left] : {std::pair{0, 90}, {1, 91}, {3, 93}}) {
        world().eggs[egg].guard_flags = static_cast<i16>(flags);
        // Calc_Egg_Loss lowers the count it is given, so each pass starts again from 100.
        i16 count = 100;
        Calc_Egg_Loss(egg, species, 144, count);  // 100 x 144 / 1440 = 10 unguarded
        EXPECT_EQ(count, left) << "guard flags " << flags;
    }
}

}  // namespace
