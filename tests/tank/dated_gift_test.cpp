// The English edition's dated gift: an egg of species 10300 for an aquarium opened between 9 and
// 15 September 1997, once per installation; its fish leave after five days of age; and the
// movement table of species 2800 brought up to date in files of its first version.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/files/ledger_files.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "simulation/breeding/hatching.h"
#include "simulation/catch_up.h"
#include "simulation/special/special_links.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/special_loading.h"
#include "tests/common/write_faults.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/clock.h"
#include "toolbox/host_services.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Close_Res_File;
using toolbox::Create_Res_File;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Handle_Size;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Remove_Res_By_Id;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Update_Res_File;

using namespace sim;

using namespace model;

using namespace tank;

namespace {

constexpr plat::LocalTime kGiftWeek{1997, 251, 9, 9, 10, 0, 0};    // 9 September 1997
constexpr plat::LocalTime kLastDay{1997, 257, 9, 15, 23, 0, 0};    // 15 September 1997
constexpr plat::LocalTime kWeekAfter{1997, 258, 9, 16, 10, 0, 0};  // 16 September 1997

class EditionHost : public toolbox::HostServices {
  public:
    i32 language = 1;
    i32 get_language() const override { return language; }
    // The load's progress stage at which the keeper cancels the opening; -1 none.
    i16 cancel_at = -1;
    i16 report_progress(i16 stage) override { return stage == cancel_at ? 1 : 0; }
};

std::vector<u8> word(u16 v) {
    std::vector<u8> b(2);
    bytes::store_u16_le(b.data(), v);
    return b;
}

class DatedGift : public OpenTankTest {
  protected:
    void SetUp() override {
        OpenTankTest::SetUp();
        clock_.set_local(kGiftWeek);
        plat::set_clock_source(&clock_);
        toolbox::set_host_services(&host_);
        Create_Res_File(std::string_view((root_ / "lumarind.bin").string()));
        ledgers_.global_file = Open_Res_File(std::string_view((root_ / "lumarind.bin").string()));
        ASSERT_GT(ledgers_.global_file, 0);
        Set_Tank_Ledgers(&ledgers_);
        // The tank was last run the day before the held clock (the tests only move it on).
        world().aquarium.clock = Get_Current_Seconds() - 86400;
        ASSERT_EQ(Save_Aquarium_Record(), 0);
        // The gift species and its clutch in the engine's file.
        CurrentResFile current(engine_);
        disk::FishTypeDisk type = fixtures::hardy_fish_type(10300);
        add(disk::FishTypeDisk::kType, 10300, "Inorganic Fish", disk::pack(type));
        disk::SpeciesHeaderDisk header;
        header.name = *disk::HeaderName::from("Inorganic Fish");
        add(disk::SpeciesHeaderDisk::kType, 10300, "Inorganic Fish", disk::pack(header));
        add(disk::WordListDisk::kPreferredFoodsType, 10300, "", *disk::pack_word_list({{1, 2}}));
        add(disk::kEggStageDaysType, 10300, "", *disk::pack_word_list({{2}}));
        add(Four_CC("FiVe"), 10300, "", word(170));
        ASSERT_TRUE(fixtures::add_species_pictures(10300, 40, 20));
        for (const char* type : {"EGDP", "FADP", "FBDP"})
            ASSERT_TRUE(fixtures::add_picture(code_of(type), 10300, 20, 20));
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from("Inorganic Fish");
        egg.count = 1;
        egg.laid_time = 2'950'000'000u;
        egg.name = *disk::Name34::from("Gift Egg");
        egg.own_id = 10300;
        egg.position_h = 300;
        egg.position_v = 380;
        egg.depth = 200;
        add(disk::Egg_Info_Record::kType, 10300, "", disk::pack(egg));
        disk::Fish_Header_Record egg_header;
        egg_header.name = egg.name;
        add(disk::Fish_Header_Record::kEggType, 10300, "", disk::pack(egg_header));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), 10300, 20, 10));
        ASSERT_EQ(Update_Res_File(engine_), 1);
    }
    void TearDown() override {
        Set_Tank_Ledgers(nullptr);
        Close_Res_File(ledgers_.global_file);
        toolbox::set_host_services(nullptr);
        plat::set_clock_source(nullptr);
        OpenTankTest::TearDown();
    }
    static Res_Type code_of(const char* t) {
        return static_cast<Res_Type>(u32(u8(t[0])) << 24 | u32(u8(t[1])) << 16 |
                                     u32(u8(t[2])) << 8 | u8(t[3]));
    }
    // Whether the file at `path` holds (type, id) on disk, read from a copy so that the open files
    // stay as they are; false for a file that does not open (one never written whole).
    bool stored_has(const std::filesystem::path& path, Res_Type type, i16 id) const {
        const auto copy = root_ / "stored-copy.bin";
        std::filesystem::remove(copy);
        std::filesystem::copy_file(path, copy);
        const i16 stored = Open_Res_File(std::string_view(copy.string()));
        if (stored <= 0) return false;
        bool has = false;
        {
            CurrentResFile current(stored);
            has = Res_Exists_In_Cur_File(id, type) != 0;
        }
        Close_Res_File(stored);
        return has;
    }
    bool marked() const {
        CurrentResFile current(ledgers_.global_file);
        return Res_Exists_In_Cur_File(128, Four_CC("****")) != 0;
    }
    static i16 gift_fish() {
        i16 n = 0;
        for (i16 i = 0; i < world().fish.count(); ++i)
            n += world().species[world().fish[i].species].id == 10300;
        return n;
    }
    static i16 gift_eggs() {
        i16 n = 0;
        for (i16 i = 0; i < world().eggs.count(); ++i)
            n += world().species[world().eggs[i].species].id == 10300;
        return n;
    }

    plat::ManualClock clock_;
    EditionHost host_;
    files::Ledgers ledgers_;
};

TEST_F(DatedGift, InItsWeek_TheEggArrivesOncePerInstallation) {
    // The day of the tank not yet caught up: the gift egg does not age in it.
    reopen();
    ASSERT_EQ(gift_eggs(), 1);
    EXPECT_TRUE(marked());
    EXPECT_FALSE(Dated_Gift_Flag());
    for (i16 i = 0; i < world().eggs.count(); ++i) EXPECT_EQ(world().eggs[i].age, 0u);
    // It hatches exactly one young, named without asking.
    {
        const i16 before = world().fish.count();
        i16 gift = 0;
        while (world().species[world().eggs[gift].species].id != 10300) ++gift;
        EXPECT_EQ(Hatch_Egg(gift), -2);
        ASSERT_EQ(world().fish.count(), before + 1);
        const auto& name = world().fish[before].name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.data() + 1), name[0]),
                  "Inorganic Fish");
        reopen();
        ASSERT_EQ(gift_eggs(), 0);
    }
    // Given once: a later opening in the same week brings none. The gift fish, six days old by
    // then, leaves at that opening.
    ASSERT_EQ(gift_fish(), 1);
    clock_.set_local(kLastDay);
    reopen();
    EXPECT_EQ(gift_eggs(), 0);
    EXPECT_EQ(gift_fish(), 0);
}

// An opening that stops after the gift was given stores nothing of it: the aquarium keeps no egg
// and the installation is not marked, so the next opening gives the gift, once. The installation
// is marked on disk as soon as an opening has stored the gift.
TEST_F(DatedGift, AnOpeningThatStopsAfterTheGift_StoresNoneOfIt_TheNextOneGivesItOnce) {
    // A fish record the load cannot read stops the opening after the gift was given.
    {
        CurrentResFile current(Aquarium_File());
        add(disk::Fish_Info_Record::kType, 900, "", {1, 2});
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    Close_Tank_File();
    Dispose_World();
    Reset_Simulation();
    const i16 file = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(file, 0);
    EXPECT_NE(Open_Aquarium_File(record_of(file)), 0);
    if (Aquarium_File() > 0) Close_Tank_File();
    EXPECT_FALSE(marked());
    EXPECT_FALSE(stored_has(tank_, disk::Egg_Info_Record::kType, 10300));
    // Once the tank opens, it gets the gift, the installation is marked on disk at once, and the
    // gift comes no second time.
    const i16 reopened = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(reopened, 0);
    Remove_Res_By_Id(900, disk::Fish_Info_Record::kType, reopened);
    ASSERT_EQ(Update_Res_File(reopened), 1);
    ASSERT_EQ(Open_Aquarium_File(record_of(reopened)), 0);
    EXPECT_EQ(gift_eggs() + gift_fish(), 1);
    EXPECT_TRUE(stored_has(root_ / "lumarind.bin", Four_CC("****"), 128));
    reopen();
    EXPECT_EQ(gift_eggs() + gift_fish(), 1);
}

// The installation's marker outlives the aquarium, so it must never reach the disk before the
// gift does: an opening in the gift's week killed at any of its writes leaves the gift stored
// whenever it leaves the marker stored (else the gift would be lost for good).
TEST_F(DatedGift, AnOpeningKilledAtAnyWrite_NeverLeavesTheMarkerWithoutTheGift) {
    // The child processes open and write both files: this process holds neither open.
    Close_Tank_File();
    Dispose_World();
    Reset_Simulation();
    Set_Tank_Ledgers(nullptr);
    Close_Res_File(ledgers_.global_file);
    const std::string global = (root_ / "lumarind.bin").string();
    const std::vector<u8> tank_before = *plat::read_file_bytes(tank_);
    const std::vector<u8> global_before = *plat::read_file_bytes(global);
    const auto put_back = [](const std::string& path, const std::vector<u8>& bytes) {
        ASSERT_TRUE(plat::write_file_atomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    };
    for (i64 at = 0;; ++at) {
        SCOPED_TRACE(testing::Message() << "killed at write " << at);
        ASSERT_LT(at, 2000);
        plat::FileFaults faults;
        faults.end_process_at_write = at;
        const test_support::ChildEnd end = test_support::run_in_child([&] {
            ledgers_.global_file = Open_Res_File(std::string_view(global));
            Set_Tank_Ledgers(&ledgers_);
            const i16 file = Open_Res_File(std::string_view(tank_));
            plat::set_file_faults(faults);
            const i16 r = Open_Aquarium_File(record_of(file));
            if (r == 0) Finish_Load_Write_Back();
            return r == 0;
        });
        const bool marker = stored_has(global, Four_CC("****"), 128);
        const bool gift = stored_has(tank_, disk::Egg_Info_Record::kType, 10300);
        EXPECT_TRUE(gift || !marker) << "marked without the gift";
        if (end == test_support::ChildEnd::Done) {
            EXPECT_TRUE(gift && marker);
            break;
        }
        ASSERT_EQ(end, test_support::ChildEnd::Killed);
        put_back(tank_, tank_before);
        put_back(global, global_before);
    }
    ledgers_.global_file = Open_Res_File(std::string_view(global));
    Set_Tank_Ledgers(&ledgers_);
}

// The gift egg is held back only in the catch-up of the opening that gives it. An opening whose
// catch-up the keeper cancels stores the gift and never ends its catch-up: the next opening gives
// none, and there the gift egg ages like any other.
TEST_F(DatedGift, AfterTheGiftsCatchUpIsCancelled_TheNextOpeningAgesTheGiftEgg) {
    Close_Tank_File();
    Dispose_World();
    Reset_Simulation();
    host_.cancel_at = kCatchUpProgressStage;
    const i16 file = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(file, 0);
    EXPECT_NE(Open_Aquarium_File(record_of(file)), 0);
    if (Aquarium_File() > 0) Close_Tank_File();
    host_.cancel_at = -1;
    ASSERT_TRUE(stored_has(tank_, disk::Egg_Info_Record::kType, 10300));
    ASSERT_TRUE(marked());
    reopen();
    i16 aged = 0;
    for (i16 i = 0; i < world().eggs.count(); ++i)
        aged += world().species[world().eggs[i].species].id == 10300 && world().eggs[i].age > 0;
    EXPECT_EQ(aged + gift_fish(), 1);
}

TEST_F(DatedGift, OutsideItsWeekOrInTheJapaneseEdition_NoGift) {
    struct Case {
        const char* what;
        plat::LocalTime day;
        i32 language;
    };
    for (const Case& c :
         {Case{"the Japanese edition", kGiftWeek, 0}, Case{"the week after", kWeekAfter, 1}}) {
        clock_.set_local(c.day);
        host_.language = c.language;
        reopen();
        EXPECT_EQ(gift_eggs(), 0) << c.what;
        EXPECT_FALSE(marked()) << c.what;
    }
}

// The week's edges, each day from a fresh installation: from the first moment of 9 September to
// the last of 15 September.
struct GiftDay {
    const char* name;
    plat::LocalTime day;
    bool gives;
};

class DatedGiftWeekEdge : public DatedGift, public testing::WithParamInterface<GiftDay> {};

TEST_P(DatedGiftWeekEdge, GivesOnlyFromTheNinthToTheFifteenth) {
    clock_.set_local(GetParam().day);
    reopen();
    EXPECT_EQ(gift_eggs(), GetParam().gives ? 1 : 0);
    EXPECT_EQ(marked(), GetParam().gives);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DatedGiftWeekEdge,
    testing::Values(GiftDay{"Sep8", {1997, 250, 9, 8, 23, 59, 59}, false},
                    GiftDay{"Sep9", {1997, 251, 9, 9, 0, 0, 0}, true},
                    GiftDay{"Sep15", {1997, 257, 9, 15, 23, 59, 59}, true},
                    GiftDay{"Sep16", {1997, 258, 9, 16, 0, 0, 0}, false}),
    [](const testing::TestParamInfo<GiftDay>& info) { return std::string(info.param.name); });

// A marker that is stored but cannot be read when the aquarium opens in the gift's week (memory
// runs out as it is loaded) counts as given: no second gift is stored over the tank's.
TEST_F(DatedGift, AMarkerThatCannotBeRead_CountsAsGiven) {
    reopen();
    ASSERT_TRUE(marked());
    {
        CurrentResFile current(ledgers_.global_file);
        Mem_Handle marker = nullptr;
        ASSERT_EQ(Load_Cur_File_Res_By_Id(&marker, Four_CC("****"), 128), 0);
        Release_Res(marker);
    }
    toolbox::pool().fail_after(0);
    const i16 status = Check_Dated_Gift();
    toolbox::pool().fail_after(-1);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(Dated_Gift_Flag()) << "given again";
    EXPECT_TRUE(marked());
}

// Without the installation's global data file the gift has nowhere to be marked: it fails as a
// missing resource (not as a failed write into no file).
TEST_F(DatedGift, WithoutTheGlobalDataFile_TheGiftFailsAsMissing) {
    Set_Tank_Ledgers(nullptr);
    const i16 status = Give_Dated_Gift();
    Set_Tank_Ledgers(&ledgers_);
    EXPECT_EQ(status, toolbox::kMsgResMissing);
}

// A marker that cannot be written is the gift's failure, not a success: the installation is
// not marked on disk, while the aquarium file, written first, holds the gift.
TEST_F(DatedGift, TheMarkerNotWritten_FailsTheGift) {
    // A dry run counts the gift's writes; the global file's write-back makes the last of them, and
    // failing every write from there on fails it alone (a failed write is tried again).
    plat::clear_file_faults();
    ASSERT_EQ(Give_Dated_Gift(), 0);
    const int64_t writes = plat::file_writes_counted();
    ASSERT_GT(writes, 0);
    TearDown();
    SetUp();

    plat::FileFaults faults;
    faults.fail_writes_from = writes - 1;
    plat::set_file_faults(faults);
    EXPECT_NE(Give_Dated_Gift(), 0);
    plat::clear_file_faults();
    EXPECT_FALSE(stored_has(root_ / "lumarind.bin", Four_CC("****"), 128));
    EXPECT_TRUE(stored_has(tank_, disk::FishTypeDisk::kType, 10300));
}

// An aquarium file that cannot be written fails the gift before the installation is marked, and
// the species an earlier gift left in the aquarium stays as it was, in the file and in the map.
TEST_F(DatedGift, TheAquariumNotWritten_FailsTheGiftAndKeepsAnEarlierGiftsSpecies) {
    const i16 tank = Aquarium_File();
    const std::vector<u8> earlier = word(7);
    {
        CurrentResFile current(tank);
        add(disk::FishTypeDisk::kType, 10300, "Earlier Gift", earlier);
        ASSERT_EQ(Update_Res_File(tank), 1);
    }
    plat::FileFaults faults;
    faults.fail_sync = true;
    plat::set_file_faults(faults);
    const i16 status = Give_Dated_Gift();
    plat::clear_file_faults();
    EXPECT_NE(status, 0);
    EXPECT_FALSE(marked());
    ASSERT_EQ(Update_Res_File(tank), 1);
    CurrentResFile current(tank);
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, disk::FishTypeDisk::kType, 10300), 0);
    EXPECT_EQ(std::vector<u8>(*h, *h + Get_Handle_Size(h)), earlier);
    Release_Res(h);
    EXPECT_EQ(Res_Exists_In_Cur_File(10300, disk::Egg_Info_Record::kType), 0);
}

TEST_F(DatedGift, TheGiftFishLeavesAfterFiveDaysOfAge) {
    // A failed copy is the opening's failure, and marks nothing: the gift can come later.
    {
        CurrentResFile current(engine_);
        ASSERT_EQ(Remove_Res_By_Id(10300, disk::Egg_Info_Record::kType, engine_), 0);
    }
    Close_Tank_File();
    Dispose_World();
    Reset_Simulation();
    const i16 file = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(file, 0);
    EXPECT_NE(Open_Aquarium_File(record_of(file)), 0);
    EXPECT_FALSE(marked());
    Close_Tank_File();
    // Two fish of the gift species, 7200 and 7201 minutes old: the older one leaves.
    const i16 reopened = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(reopened, 0);
    clock_.set_local(kWeekAfter);
    ASSERT_EQ(Open_Aquarium_File(record_of(reopened)), 0);
    Species_Record gift;
    gift.id = 10300;
    i16 s = -1;
    ASSERT_EQ(Add_Species_Record(gift, s), 0);
    for (u32 age : {7200u, 7201u, 7201u}) {
        Fish_Record f;
        f.species = s;
        f.age = age;
        i16 index = -1;
        ASSERT_EQ(Add_Fish_Record(f, index), 0);
    }
    EXPECT_EQ(Expire_Gift_Fish(), 0);
    ASSERT_EQ(world().fish.count(), 1);
    EXPECT_EQ(world().fish[0].age, 7200u);
}

TEST_F(DatedGift, TheBabyMovementTableOf2800_IsUpdatedInFilesOfTheFirstVersion) {
    {
        CurrentResFile current(engine_);
        add(Four_CC("BMV*"), 2800, "", {0, 3, 0, 1, 0, 2, 0, 3});
        ASSERT_EQ(Update_Res_File(engine_), 1);
    }
    const i16 tank = Aquarium_File();
    struct Case {
        const char* what;
        std::optional<u16> version;
        u16 version_after;
        bool replaced;
    };
    for (const Case& c : {Case{"first version", u16{1}, 2, true}, Case{"updated", u16{2}, 2, false},
                          Case{"no version", std::nullopt, 0, false}}) {
        CurrentResFile current(tank);
        Remove_Res_By_Id(2800, Four_CC("FiFV"), tank);
        Remove_Res_By_Id(2800, Four_CC("BMV#"), tank);
        add(Four_CC("BMV#"), 2800, "", {0, 1, 0, 0});
        if (c.version) add(Four_CC("FiFV"), 2800, "", word(*c.version));
        ASSERT_EQ(Update_Res_File(tank), 1);
        // The version record on disk only: the upgrade reads it and lets it go again.
        if (c.version) Release_Res(Get_Cur_File_Res(Four_CC("FiFV"), 2800));
        const size_t blocks = toolbox::pool().live_blocks();
        EXPECT_EQ(Upgrade_Fish_File_Data(tank), 0) << c.what;
        if (!c.replaced) {
            EXPECT_EQ(toolbox::pool().live_blocks(), blocks) << c.what;
        }
        Mem_Handle h = nullptr;
        ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, Four_CC("BMV#"), 2800), 0);
        EXPECT_EQ(Get_Handle_Size(h), c.replaced ? 8u : 4u) << c.what;
        Release_Res(h);
        if (c.version) {
            ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, Four_CC("FiFV"), 2800), 0);
            EXPECT_EQ(bytes::load_u16_le(*h), c.version_after) << c.what;
            Release_Res(h);
        }
    }
    // Without the engine's updated table the failure is told and the file stays of the first
    // version, to be updated at a later call.
    ASSERT_EQ(Remove_Res_By_Id(2800, Four_CC("BMV*"), engine_), 0);
    CurrentResFile current(tank);
    Remove_Res_By_Id(2800, Four_CC("FiFV"), tank);
    add(Four_CC("FiFV"), 2800, "", word(1));
    EXPECT_NE(Upgrade_Fish_File_Data(tank), 0);
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, Four_CC("FiFV"), 2800), 0);
    EXPECT_EQ(bytes::load_u16_le(*h), 1);
    Release_Res(h);
}

}  // namespace
