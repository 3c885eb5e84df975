// Two weeks of breeding in the registered engine: a tank stocked as the sample tank is, with a
// pair of an egg-laying species and a live-bearing pair, fed by its automatic feeder, stays
// closed for two weeks. Opening catches the fortnight up with the real feeder and the real
// breeding; the calendar is fixed, so the engine's draws (seeded from it) are the same each run.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>

#include "model/disk/ledger_records.h"
#include "platform/clock.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/fixed_calendar.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"
#include "tools/sample_tank/sample_tank.h"

using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Res_Type;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_EVENT;
using lumarind_api::HOST_MSG_NAME_FISH;

namespace host_test {
namespace {

constexpr u32 kDay = 86400;
constexpr u32 kSixHours = 6 * 3600;
constexpr Res_Type kFishRecord = disk::Fish_Info_Record::kType;
constexpr Res_Type kClutchRecord = disk::Egg_Info_Record::kType;
// The records of fish and clutches: the only ones breeding adds.
const std::set<Res_Type> kBredTypes = {
    kFishRecord,   disk::Fish_Header_Record::kFishType, disk::Fish_Relation_Record::kType,
    kClutchRecord, disk::Fish_Header_Record::kEggType,  Four_CC("EGPP")};
constexpr const char* kEggLayer = "1000-zebra-danio";
constexpr const char* kLiveBearer = "0400-platy";

// The moment's seconds were chosen for the draws they seed (see the test below).
plat::LocalTime june_ninth_at_nine() {
    return {.year = 2026, .year_day = 159, .month = 6, .day = 9, .hour = 9, .second = 18};
}

class BreedingWeeksTest : public EngineTest {
  protected:
    void SetUp() override {
        plat::set_clock_source(&calendar_);
        EngineTest::SetUp();
        // As the naming dialog does: each newborn gets the name typed for it, "Fry 1", "Fry 2",
        // ..., written through the naming list while the engine waits for the answer.
        driver::AnswerPolicy policy;
        policy.on_message = [this](const driver::HostMessage& m) {
            if (m.message != HOST_MSG_NAME_FISH) return;
            const std::string name = "Fry " + std::to_string(++named_);
            char out[lumarind_api::kListTextSize] = {};
            name_written_ &= api_.List(aquarium_, 0, lumarind_api::kListNaming, 0,
                                       lumarind_api::kDetailName, name.c_str(), out) != 0;
        };
        pictures_ = std::make_unique<driver::HostPictures>(policy, nullptr);
        ASSERT_TRUE(pictures_->ok());
    }
    void TearDown() override {
        EngineTest::TearDown();
        plat::set_clock_source(nullptr);
    }

    // A new tank with three of the sample tank's plants and two of its accessories, a male and
    // a female of each species (adults 40 % of the way through their lives) and foods they like
    // in stock for a month. It was opened once as it was set up (so the load's own records are
    // there).
    std::string stocked_tank() {
        const std::string path = make_aquarium("fortnight.lmn");
        const std::string recipe = path_in_work("fortnight.json");
        std::string fish;
        for (const char* type : {kEggLayer, kLiveBearer}) {
            for (const char* sex : {"M", "F"}) {
                fish += std::string(fish.empty() ? "" : ", ") + R"({"type": ")" + type +
                        R"(", "sex": ")" + sex + R"("})";
            }
        }
        std::ofstream(recipe) << R"({
            "backdrop": "planted", "gravel": "river-sand", "fish_age_percent": 40,
            "plants": [{"file": "vallisneria", "variant": 0, "h": 8, "depth": 380},
                       {"file": "cabomba", "variant": 1, "h": 430, "depth": 370},
                       {"file": "amazon-sword", "variant": 0, "h": 250, "depth": 300}],
            "accessories": ["driftwood", "rock"], "fish": [)"
                              << fish << "]}";
        std::string error;
        EXPECT_TRUE(sample::stock_tank(path, recipe, LUMARIND_DATA_DIR, error)) << error;
        EXPECT_EQ(set_clock_and_speed(path, Get_Current_Seconds(), 1.0), "");
        EXPECT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        EXPECT_TRUE(close_tank());
        EXPECT_EQ(set_foods(path, 1, 8000, 40, 4), "");
        return path;
    }

    // As the program does: the write lock is tried for a moment while the worker may hold it
    // (the tank runs once opened).
    bool close_tank() {
        return window_host_->pump_until([&] { return api_.Close(aquarium_) == 1; },
                                        test_support::kEventLimit);
    }

    std::string ledger_file() const { return (root_ / "system" / "lumarind.ljn").string(); }

    // The stored fish by id.
    std::map<u16, disk::Fish_Info_Record> stored_fish_of(const std::string& path) {
        std::map<u16, disk::Fish_Info_Record> out;
        const auto ids = resource_ids(path);
        for (u16 id : ids.at(kFishRecord)) {
            const auto fish = read_fish(path, static_cast<i16>(id));
            EXPECT_TRUE(fish) << id;
            if (fish) out[id] = *fish;
        }
        return out;
    }

    // Moves the stored clock `days` back (the feeder's next feeding a minute later), then opens
    // (the days are caught up) and closes the tank.
    void open_after_days(const std::string& path, u32 days) {
        const u32 closed_at = Get_Current_Seconds() - days * kDay;
        EXPECT_EQ(set_feeder(path, closed_at + 60, kSixHours), "");
        EXPECT_EQ(set_clock_and_speed(path, closed_at, 1.0), "");
        ASSERT_NE(register_engine("1.1", 32, 1), 0);
        ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
        ASSERT_TRUE(close_tank());
        unregister_engine();
    }

    // The fish after the first `known` ids (by id, the order they came in) are young of `mother`
    // and `father`: alive and fed, of her species, named "Fry <first>", "Fry <first + 1>", ...
    // through the naming list, each entered in the ledger with both parents and this tank.
    void expect_young(const std::map<u16, disk::Fish_Info_Record>& fish, size_t known,
                      const std::vector<disk::Fish_Ledger_Entry>& ledger,
                      const disk::Fish_Info_Record& mother, const disk::Fish_Info_Record& father,
                      int first) {
        EXPECT_TRUE(name_written_);
        EXPECT_EQ(named_, first - 1 + static_cast<int>(fish.size() - known))
            << "one naming request each";
        int n = first;
        for (auto it = std::next(fish.begin(), static_cast<long>(known)); it != fish.end(); ++it) {
            const disk::Fish_Info_Record& f = it->second;
            SCOPED_TRACE(it->first);
            EXPECT_EQ(f.death_time, 0u);
            EXPECT_GT(f.condition.eaten, 0) << "fed";
            EXPECT_EQ(f.species_name.view(), mother.species_name.view());
            EXPECT_EQ(f.name.view(), "Fry " + std::to_string(n++));
            const auto entry = std::find_if(ledger.begin(), ledger.end(), [&](const auto& e) {
                return e.key.own_id == f.own_id && e.key.name == f.name;
            });
            ASSERT_NE(entry, ledger.end());
            EXPECT_EQ(entry->mother_name, mother.name);
            EXPECT_EQ(entry->mother_id, mother.own_id);
            EXPECT_EQ(entry->father_name, father.name);
            EXPECT_EQ(entry->father_id, father.own_id);
            EXPECT_EQ(entry->place.view(), "fortnight.lmn");
        }
        for (const auto& [id, f] : fish) EXPECT_EQ(f.death_time, 0u) << id;
    }

    // The id of the female platy among the stored fish.
    static u16 platy_id(const std::map<u16, disk::Fish_Info_Record>& fish) {
        for (const auto& [id, f] : fish)
            if (f.species_name.view() == "Platy" && f.sex == 'F' && f.age > 14u * 1440) return id;
        ADD_FAILURE() << "no female platy";
        return 0;
    }

    size_t messages_seen(uint32_t message, uintptr_t code) const {
        const auto& all = pictures_->messages();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& m) {
            return m.message == message && m.code == code;
        }));
    }

    FixedCalendar calendar_{june_ninth_at_nine()};
    int named_ = 0;
    bool name_written_ = true;
};

// From this moment's draws: the zebra danios pair, spawn and their clutch hatches within the
// fortnight; the platies pair and the female carries their brood, born four weeks after
// (in the days that follow the fortnight). Another draw order (a change in what the fortnight
// draws) may well give no babies at all: each pairing ends a female's breeding for a month or
// more, and only a few moments in a hundred give this whole story. When a change of the draws
// takes it away, count the events over many moments against the draws before (pairings,
// conceptions, clutches laid and hatched should come as often) and choose another moment.
TEST_F(BreedingWeeksTest, TwoClosedWeeksWithTheFeeder_EndWithNamedBabiesStoredAndEntered) {
    ASSERT_NE(register_engine("1.1", 32, 1), 0);
    const std::string path = stocked_tank();
    unregister_engine();
    const auto before = resource_ids(path);
    const auto adults = stored_fish_of(path);
    const auto ledger_before = read_fish_ledger(ledger_file());
    ASSERT_EQ(adults.size(), 4u);
    ASSERT_EQ(ledger_before.size(), 4u);
    const auto adult = [&](std::string_view species, u8 sex) {
        const auto it = std::find_if(adults.begin(), adults.end(), [&](const auto& a) {
            return a.second.species_name.view() == species && a.second.sex == sex;
        });
        EXPECT_NE(it, adults.end()) << species << " " << sex;
        return it != adults.end() ? it->second : disk::Fish_Info_Record{};
    };

    open_after_days(path, 14);

    // The events of the fortnight: two pairings, the platy's conception, the zebra danio's
    // clutch laid and hatched; no alert at all (no name was given twice).
    EXPECT_EQ(messages_seen(HOST_MSG_EVENT, 2410), 2u) << "paired";
    EXPECT_EQ(messages_seen(HOST_MSG_EVENT, 2409), 1u) << "conceived";
    EXPECT_EQ(messages_seen(HOST_MSG_EVENT, 2406), 1u) << "eggs laid";
    EXPECT_EQ(messages_seen(HOST_MSG_EVENT, 2407), 1u) << "hatched";
    for (const auto& m : pictures_->messages()) EXPECT_NE(m.message, HOST_MSG_ALERT) << m.code;
    EXPECT_EQ(messages_seen(HOST_MSG_EVENT, 2408), 0u) << "fed, nobody fell sick";

    // The newborns: young zebra danios of that pair, named by the host in turn, entered in the
    // ledger after the adults (whose entries stay, their age and health brought up to date).
    const auto fish = stored_fish_of(path);
    const auto ledger = read_fish_ledger(ledger_file());
    const size_t babies = fish.size() - adults.size();
    ASSERT_GT(babies, 0u) << "no babies in two weeks";
    ASSERT_EQ(ledger.size(), ledger_before.size() + babies);
    EXPECT_TRUE(std::equal(ledger_before.begin(), ledger_before.end(), ledger.begin(),
                           [](const auto& a, const auto& b) { return a.key == b.key; }));
    expect_young(fish, adults.size(), ledger, adult("Zebra Danio", 'F'), adult("Zebra Danio", 'M'),
                 1);

    // The platy carries her brood: her clutch is the tank's one clutch, in the egg ledger beside
    // the hatched one.
    const disk::Fish_Info_Record& platy = fish.at(platy_id(fish));
    EXPECT_TRUE(disk::bool_word_to_flag(platy.pregnant));
    const auto after = resource_ids(path);
    ASSERT_EQ(after.count(kClutchRecord), 1u);
    EXPECT_EQ(after.at(kClutchRecord), std::vector<u16>{static_cast<u16>(platy.carried_egg_id)});
    EXPECT_EQ(read_egg_ledger(ledger_file()).size(), 2u);

    // Everything else is as it was: the same resources under the same ids.
    for (const auto& [type, ids] : after) {
        if (kBredTypes.count(type)) continue;
        const auto was = before.find(type);
        EXPECT_TRUE(was != before.end() && was->second == ids)
            << std::string(reinterpret_cast<const char*>(&type), 4);
    }
    for (const auto& [type, ids] : before)
        EXPECT_TRUE(after.count(type)) << std::string(reinterpret_cast<const char*>(&type), 4);

    // Reopened (no time has passed), the tank holds the same and the ledgers gain nothing.
    ASSERT_NE(register_engine("1.1", 32, 1), 0);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, lumarind_api::kListFish),
              static_cast<int32_t>(fish.size()));
    ASSERT_TRUE(close_tank());
    unregister_engine();
    EXPECT_EQ(resource_ids(path), after);
    EXPECT_TRUE(read_fish_ledger(ledger_file()) == ledger) << "the ledger changed on reopening";
    EXPECT_EQ(read_egg_ledger(ledger_file()).size(), 2u);

    // Seventeen more closed days: the platy's brood is born, its clutch gone with the birth; the
    // zebra danio young all live on.
    const size_t events = pictures_->messages().size();
    open_after_days(path, 17);
    EXPECT_EQ(messages_seen(HOST_MSG_EVENT, 2412), 1u) << "born";
    for (size_t i = events; i < pictures_->messages().size(); ++i)
        EXPECT_NE(pictures_->messages()[i].message, HOST_MSG_ALERT);
    const auto month = stored_fish_of(path);
    ASSERT_GT(month.size(), fish.size()) << "no platy was born";
    expect_young(month, fish.size(), read_fish_ledger(ledger_file()), platy, adult("Platy", 'M'),
                 static_cast<int>(babies) + 1);
    const auto mother = month.at(platy_id(month));
    EXPECT_FALSE(disk::bool_word_to_flag(mother.pregnant));
    EXPECT_EQ(mother.carried_egg_id, -1);
    EXPECT_EQ(resource_ids(path).count(kClutchRecord), 0u);
}

}  // namespace
}  // namespace host_test
