// A fish or a clutch leaves the tank for an item file: what goes into the file, what the tank and
// the ledger say afterwards, refusals that change nothing, and a failing write at any point that
// leaves the individual in exactly one place.
#include "tank/item_export.h"
#include "tank/aquarium_file.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "engine/lumarind_api.h"
#include "host/program_messages.h"
#include "model/disk/fish_records.h"
#include "model/files/ledger_files.h"
#include "model/files/version_files.h"
#include "model/world.h"
#include "platform/file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/item_adding.h"
#include "tank/item_import.h"
#include "tests/tank/answering_host.h"
#include "tests/tank/linked_tank.h"
#include "toolbox/engine_values.h"
#include "toolbox/memory_pool.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::Create_Res_File;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Reset_Palette_Settings;
using toolbox::Set_Import_Path;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kHostAnswerGoOn;

using namespace model;

using namespace tank;

namespace {

using namespace linked_tank;
namespace fs = std::filesystem;
constexpr i16 kSpeciesId = 1400;
// The note of an export that stands although the tank could not let the individual go.
constexpr i16 kNoteTankOwed = 3023;
// The own id of the laid clutch 601.
constexpr u32 kLaidClutch = 22;
// The own id of clutch 600, which Ann carries.
constexpr u32 kCarriedClutch = 21;

// What a copy of the file on disk holds (the file itself may be open).
struct OnDisk {
    i16 fish = 0;
    i16 clutches = 0;
    std::optional<disk::Fish_Info_Record> first_fish;
    i16 first_fish_id = 0;
    std::optional<u32> ann_age;      // Ann's age as her record holds it
    std::optional<u32> carried_age;  // the age of the clutch she carries, as its record holds it
    std::optional<u32> laid_age;     // the age of the laid clutch, as its record holds it
    i16 first_clutch_id = 0;
};

// Answers every question with `answer` and counts them.
class QuestionHost : public host::ProgramMessages {
  public:
    intptr_t answer = kHostAnswerGoOn;
    int questions = 0;
    intptr_t send_host_message(plat::Window, u32 message, uintptr_t, intptr_t) override {
        if (message != HOST_MSG_ALERT) return 0;
        ++questions;
        return answer;
    }
};

class ItemExport : public LinkedTankTest {
  protected:
    void SetUp() override {
        LinkedTankTest::SetUp();
        fill_tank();
        add_type_family();
        reopen();
        for (auto [file, name] : {std::pair{&ledgers_.global_file, "global.bin"},
                                  std::pair{&ledgers_.ledger_file, "ledger.ljn"}}) {
            Create_Res_File(std::string_view((root_ / name).string()));
            *file = Open_Res_File(std::string_view((root_ / name).string()));
            ASSERT_GT(*file, 0);
        }
        Use_Res_File(Aquarium_File());
        Set_Tank_Ledgers(&ledgers_);
        toolbox::set_host_services(&host_);
    }
    void TearDown() override {
        plat::clear_file_faults();
        toolbox::set_host_services(nullptr);
        Set_Tank_Ledgers(nullptr);
        Reset_Palette_Settings();
        LinkedTankTest::TearDown();
    }
    i16 fish_named(const std::string& name) const {
        for (i16 i = 0; i < world().fish.count(); ++i)
            if (world().fish[i].name[0] == name.size() &&
                std::equal(name.begin(), name.end(), world().fish[i].name.begin() + 1))
                return i;
        return -1;
    }
    int fish_count(const std::string& name) const {
        int n = 0;
        for (i16 i = 0; i < world().fish.count(); ++i) {
            const auto& own = world().fish[i].name;
            n += std::string_view(reinterpret_cast<const char*>(own.data() + 1), own[0]) == name;
        }
        return n;
    }
    i16 egg_with_id(u16 id) const {
        for (i16 i = 0; i < world().eggs.count(); ++i)
            if (world().eggs[i].id == id) return i;
        return -1;
    }
    // A new, empty item file opened as the engine's export opens it.
    i16 new_item_file(const std::string& name) {
        const std::string path = (root_ / name).string();
        Create_Res_File(std::string_view(path));
        const i16 file = Open_Res_File(std::string_view(path));
        Set_Import_Path(path);
        return file;
    }
    i16 open_item_file(const std::string& name) {
        const std::string path = (root_ / name).string();
        Set_Import_Path(path);
        return Open_Res_File(std::string_view(path));
    }
    OnDisk on_disk(const std::string& name) {
        const fs::path copy = root_ / ("copy-" + name);
        fs::copy_file(root_ / name, copy, fs::copy_options::overwrite_existing);
        const i16 previous = Get_Cur_Res_File();
        OnDisk out;
        const i16 file = Open_Res_File(std::string_view(copy.string()));
        if (file > 0) {
            out.fish = Count_Cur_File_Res(disk::Fish_Info_Record::kType);
            out.clutches = Count_Cur_File_Res(disk::Egg_Info_Record::kType);
            Mem_Handle h = nullptr;
            if (Load_Cur_File_Res_By_Index(&h, disk::Fish_Info_Record::kType, 1) == 0) {
                out.first_fish = disk::unpack<disk::Fish_Info_Record>({*h, Get_Handle_Size(h)});
                Get_Res_Id(&out.first_fish_id, h);
                Release_Res(h);
            }
            for (i16 i = 1; i <= out.fish; ++i) {
                if (Load_Cur_File_Res_By_Index(&h, disk::Fish_Info_Record::kType, i) != 0) continue;
                const auto fish = disk::unpack<disk::Fish_Info_Record>({*h, Get_Handle_Size(h)});
                if (fish && fish->name.view() == "Ann") out.ann_age = fish->age;
                Release_Res(h);
            }
            if (Load_Cur_File_Res_By_Index(&h, disk::Egg_Info_Record::kType, 1) == 0) {
                Get_Res_Id(&out.first_clutch_id, h);
                Release_Res(h);
            }
            for (i16 i = 1; i <= out.clutches; ++i) {
                if (Load_Cur_File_Res_By_Index(&h, disk::Egg_Info_Record::kType, i) != 0) continue;
                const auto clutch = disk::unpack<disk::Egg_Info_Record>({*h, Get_Handle_Size(h)});
                if (clutch && clutch->own_id == kCarriedClutch) out.carried_age = clutch->age;
                if (clutch && clutch->own_id == kLaidClutch) out.laid_age = clutch->age;
                Release_Res(h);
            }
            Close_Res_File(file);
        }
        Use_Res_File(previous);
        fs::remove(copy);
        return out;
    }
    const disk::Fish_Ledger_Entry* ledger_entry(const std::string& name) const {
        for (const auto& e : ledgers_.fish)
            if (e.key.name.view() == name) return &e;
        return nullptr;
    }

    files::Ledgers ledgers_;
    QuestionHost host_;
};

TEST_F(ItemExport, PregnantFishToNewFile_TakesTypeFishAndClutchAlongAndLeavesTheTank) {
    const i16 ann = fish_named("Ann");
    ASSERT_GE(ann, 0);
    const i16 item = new_item_file("ann.fsh");
    ASSERT_GT(item, 0);
    const Export_Outcome out = Export_Fish_To_New_File(ann, item);
    EXPECT_EQ(out.status, 0);
    EXPECT_TRUE(out.moved);
    EXPECT_EQ(host_.questions, 1);  // she is paired

    // The tank: Ann and her clutch are gone, Bob has no mate, the laid clutch stays.
    ASSERT_EQ(world().fish.count(), 1);
    EXPECT_EQ(world().fish[0].mate, kNoIndex);
    ASSERT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(world().eggs[0].id, 601);

    // The file: the fish type, the fish naming its clutch by the clutch's new id, not mating.
    Close_Res_File(item);
    const OnDisk file = on_disk("ann.fsh");
    EXPECT_EQ(file.fish, 1);
    EXPECT_EQ(file.clutches, 1);
    ASSERT_TRUE(file.first_fish);
    EXPECT_EQ(file.first_fish->name.view(), "Ann");
    EXPECT_EQ(file.first_fish->mate_id, -1);
    EXPECT_EQ(file.first_fish->mating_time, 0u);
    EXPECT_NE(file.first_fish->carried_egg_id, 600);
    {
        const i16 copy = Open_Res_File(std::string_view((root_ / "ann.fsh").string()));
        CurrentResFile current(copy);
        EXPECT_NE(Res_Exists_In_Cur_File(file.first_fish->carried_egg_id, Four_CC("EggI")), 0);
        for (Res_Type type : {Four_CC("FsTI"), Four_CC("FsTH"), Four_CC("PrF#"), Four_CC("EGDP"),
                              Four_CC("FADP"), Four_CC("FBDP"), Four_CC("FiVe")})
            EXPECT_NE(Res_Exists_In_Cur_File(kSpeciesId, type), 0) << type;
        EXPECT_EQ(files::Check_Item_File_Version(copy, Four_CC("FsTI"), Four_CC("FiVe")), 0);
        Close_Res_File(copy);
    }
    // The ledger: exported, with the file's name as place, under the names of their headers.
    const disk::Fish_Ledger_Entry* entry = ledger_entry("Ann");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->exported, 1);
    EXPECT_EQ(entry->place.view(), "ann.fsh");
    EXPECT_EQ(entry->header_name.view(), "item 500");
    ASSERT_EQ(ledgers_.eggs.size(), 1u);
    EXPECT_EQ(ledgers_.eggs[0].exported, 1);
    EXPECT_EQ(ledgers_.eggs[0].header_name.view(), "item 600");
    // Nothing of hers is left in the aquarium file.
    CurrentResFile current(Aquarium_File());
    EXPECT_EQ(Res_Exists_In_Cur_File(500, Four_CC("FshI")), 0);
    EXPECT_EQ(Res_Exists_In_Cur_File(600, Four_CC("EggI")), 0);
}

// The aquarium file can no longer be read once the item file holds Ann: her resources cannot be
// taken out of it, so the item file goes back and she stays home, in her file and in the tables.
TEST_F(ItemExport, ATankFileThatCannotBeReadOnceTheItemFileHoldsHer_KeepsHerHome) {
    const i16 item = new_item_file("unread.fsh");
    const i16 tank_fish = on_disk("tank.lmn").fish;
    bool put_back = false;
    Item_File_Commit commit;
    commit.commit = [&]() -> i16 {
        Update_Res_File(item);
        plat::FileFaults faults;
        faults.fail_reads = true;
        plat::set_file_faults(faults);
        return 0;
    };
    commit.revert = [&] {
        plat::clear_file_faults();
        put_back = true;
        return true;
    };
    const Export_Outcome out = Export_Fish_To_New_File(fish_named("Ann"), item, commit);
    plat::clear_file_faults();
    Close_Res_File(item);
    EXPECT_NE(out.status, 0);
    EXPECT_FALSE(out.moved);
    EXPECT_TRUE(put_back);
    EXPECT_GE(fish_named("Ann"), 0);
    EXPECT_EQ(ledger_entry("Ann"), nullptr);
    EXPECT_EQ(on_disk("tank.lmn").fish, tank_fish);
}

TEST_F(ItemExport, LaidClutchToNewFileThenFishIntoThatFile_TheFileCollectsBoth) {
    const i16 laid = egg_with_id(601);
    ASSERT_GE(laid, 0);
    i16 item = new_item_file("brood.fsh");
    Export_Outcome out = Export_Egg_To_New_File(laid, item);
    ASSERT_EQ(out.status, 0);
    EXPECT_EQ(egg_with_id(601), -1);
    ASSERT_EQ(ledgers_.eggs.size(), 1u);
    EXPECT_EQ(ledgers_.eggs[0].header_name.view(), "item 601");
    Close_Res_File(item);

    item = open_item_file("brood.fsh");
    out = Export_Fish_To_File(fish_named("Bob"), item);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(fish_named("Bob"), -1);
    Close_Res_File(item);
    const OnDisk file = on_disk("brood.fsh");
    EXPECT_EQ(file.fish, 1);
    EXPECT_EQ(file.clutches, 1);
}

// Refusals change neither the tank nor the file.
TEST_F(ItemExport, RefusedExports_LeaveTankAndFileAsTheyWere) {
    struct Case {
        const char* what;
        const char* file_holds;  // a species other than the fish's, or nothing
        bool version;
        bool decline_mating_question;
        i16 status;
    };
    const Case cases[] = {
        {"file holds another species", "Danio", true, false, kCodeTypeNotInItemFile},
        {"file holds no fish type", nullptr, true, false, 66},
        {"file has no version record", "Guppy", false, false, 83},
        {"user keeps the mating pair", "Guppy", true, true, 4001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("refuse-") + std::to_string(&c - cases) + ".fsh";
        i16 item = new_item_file(name);
        {
            CurrentResFile current(item);
            add(Four_CC("LMCh"), 128, "", {1, 0});
            if (c.file_holds != nullptr) add(Four_CC("FsTI"), 1400, c.file_holds, {0, 0});
            if (c.version) add(Four_CC("FiVe"), 1400, "", {160, 0});
            ASSERT_EQ(Update_Res_File(item), 1);
        }
        Close_Res_File(item);
        const auto before = plat::read_file_bytes((root_ / name).string());
        item = open_item_file(name);
        host_.answer = c.decline_mating_question ? 0 : kHostAnswerGoOn;
        const Export_Outcome out = Export_Fish_To_File(fish_named("Ann"), item);
        EXPECT_EQ(out.status, c.status);
        EXPECT_FALSE(out.moved);
        Close_Res_File(item);
        EXPECT_EQ(world().fish.count(), 2);
        EXPECT_EQ(world().eggs.count(), 2);
        EXPECT_EQ(on_disk(name).fish, 0);
        if (c.status != 4001) {
            EXPECT_EQ(plat::read_file_bytes((root_ / name).string()), before);
        }
        EXPECT_EQ(ledger_entry("Ann"), nullptr);
    }
}

// An export whose path leads through a file where a folder should be cannot be made: refused
// as a file that cannot be opened, never told as done, and Ann stays home.
TEST_F(ItemExport, AnExportUnderAFileInsteadOfAFolder_IsRefused) {
    const std::string file = (root_ / "plain.txt").string();
    std::ofstream(file) << "x";
    const Item_File_Export out = Export_To_Item_File(true, fish_named("Ann"), file + "/ann.fsh", {});
    EXPECT_EQ(out.outcome.status, toolbox::kCodeCannotOpenFile);
    EXPECT_FALSE(out.outcome.moved);
    EXPECT_GE(fish_named("Ann"), 0);
}

// A refused export through its work copy: the copy beside the target goes with the refusal.
TEST_F(ItemExport, RefusedExportToAPath_LeavesNoWorkFile) {
    struct Case {
        const char* what;
        bool existing;  // an item file holding another species, or a new file
        bool decline_mating_question;
    };
    const Case cases[] = {{"file holds another species", true, false},
                          {"user keeps the mating pair", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("work-") + std::to_string(&c - cases) + ".fsh";
        if (c.existing) {
            const i16 item = new_item_file(name);
            {
                CurrentResFile current(item);
                add(Four_CC("LMCh"), 128, "", {1, 0});
                add(Four_CC("FsTI"), 1400, "Danio", {0, 0});
                add(Four_CC("FiVe"), 1400, "", {160, 0});
                ASSERT_EQ(Update_Res_File(item), 1);
            }
            Close_Res_File(item);
        }
        host_.answer = c.decline_mating_question ? 0 : kHostAnswerGoOn;
        const std::string path = (root_ / name).string();
        Set_Import_Path(path);
        const Item_File_Export out = Export_To_Item_File(true, fish_named("Ann"), path, {});
        EXPECT_NE(out.outcome.status, 0);
        EXPECT_FALSE(out.outcome.moved);
        EXPECT_GE(fish_named("Ann"), 0);
        for (const auto& entry : std::filesystem::directory_iterator(root_))
            EXPECT_NE(entry.path().filename().string().rfind("~LM", 0), 0u) << entry.path();
    }
}

// How an export's write fails: once with a full disk, from there on with I/O errors, or from
// there on because the disk is full (writes that would grow a file fail).
struct WriteFault {
    plat::FileError error;
    bool persists;
    bool disk_full = false;
};

// Each shard of the failing-write test: into a new or an existing item file, one kind of fault.
struct ExportFaultShard {
    bool existing;
    WriteFault fault;
};

std::string shard_name(const ExportFaultShard& shard) {
    return std::string(shard.existing ? "ExistingFile" : "NewFile") +
           (shard.fault.disk_full  ? "_DiskFullFromThere"
            : shard.fault.persists ? "_IoErrorsFromThere"
                                   : "_DiskFullOnce");
}

void PrintTo(const ExportFaultShard& shard, std::ostream* out) {
    *out << shard_name(shard);
}

class ItemExportFault : public ItemExport {
  protected:
    // A tank of its own (the fixture's, made again); an existing file holds the laid clutch, or
    // Bob when `bob` says so.
    void prepare(bool existing, bool bob = false) {
        TearDown();
        SetUp();
        path_ = (root_ / "fault.fsh").string();
        if (!existing) return;
        Set_Import_Path(path_);
        const i16 first = bob ? fish_named("Bob") : egg_with_id(601);
        ASSERT_EQ(Export_To_Item_File(bob, first, path_, {}).outcome.status, 0);
    }
    Export_Outcome export_ann() {
        Set_Import_Path(path_);
        return Export_To_Item_File(true, fish_named("Ann"), path_, {}).outcome;
    }
    // Exports Ann, or the laid clutch.
    Export_Outcome export_one(bool clutch) {
        if (!clutch) return export_ann();
        Set_Import_Path(path_);
        return Export_To_Item_File(false, egg_with_id(601), path_, {}).outcome;
    }
    // The ledgers as an opening leaves them.
    void register_as_opening() {
        ledgers_.fish.clear();
        ledgers_.eggs.clear();
        Register_All_Fish();
        Register_All_Eggs();
    }
    // Every write failing from `at` on, and the item file not put back: the finished copy takes
    // the file's place with the export's second rename (the copy's write-back, which stores the
    // move's token, renames once); the next rename would put the file as it was back.
    static plat::FileFaults both_failing_from(i64 at) {
        plat::FileFaults faults;
        faults.fail_writes_from = at;
        faults.write_error = plat::FileError::Io;
        faults.fail_renames_from = 2;
        return faults;
    }
    // The entries the ledger file on disk holds as exported: Ann's and her clutch's, or the laid
    // clutch's.
    int exported_on_disk(bool clutch) {
        const files::Ledgers stored = ledgers_on_disk("ledger.ljn");
        int exported = 0;
        for (const auto& entry : stored.eggs) {
            exported += entry.key.own_id == (clutch ? kLaidClutch : kCarriedClutch) &&
                        entry.exported == 1;
        }
        for (const auto& entry : stored.fish)
            exported += !clutch && entry.key.name.view() == "Ann" && entry.exported == 1;
        return exported;
    }
    std::string path_;
};

class ItemExportWriteFault : public ItemExportFault,
                             public ::testing::WithParamInterface<ExportFaultShard> {};

// Every write of an export (item file, aquarium file, ledgers) failing in turn: afterwards the
// fish is either still in the tank, in its tables and in its file on disk, with the item file as
// it was, or in the item file and in neither the tank's tables nor its file.
TEST_P(ItemExportWriteFault, AFailingWriteAnywhere_LeavesTheFishInExactlyOnePlace) {
    const auto [existing, fault] = GetParam();
    prepare(existing);
    plat::set_file_faults({});
    const Export_Outcome counted = export_ann();
    ASSERT_EQ(counted.status, 0);
    ASSERT_TRUE(counted.moved);
    const i64 writes = plat::file_writes_counted();
    plat::clear_file_faults();
    ASSERT_GT(writes, 5);
    int stayed = 0;
    int moved = 0;
    for (i64 at = 0; at < writes; ++at) {
        SCOPED_TRACE(testing::Message() << "write " << at);
        prepare(existing);
        // Her state and her clutch's have moved on since they were last written: an export that
        // fails leaves both to the next write-back.
        Fish_Record& ann = world().fish[fish_named("Ann")];
        ann.age += 600;
        ann.changed = 1;
        const u32 age = ann.age;
        Egg_Record& carried = world().eggs[egg_with_id(600)];
        carried.age += 300;
        carried.changed = 1;
        const u32 carried_age = carried.age;
        const auto before = plat::read_file_bytes(path_);
        const i16 tank_fish = on_disk("tank.lmn").fish;
        plat::FileFaults faults;
        if (fault.disk_full) {
            faults.disk_full_from = at;
        } else {
            (fault.persists ? faults.fail_writes_from : faults.fail_write_at) = at;
        }
        faults.write_error = fault.error;
        plat::set_file_faults(faults);
        const Export_Outcome out = export_ann();
        plat::clear_file_faults();
        const bool in_tank = fish_named("Ann") >= 0;
        EXPECT_EQ(in_tank, !out.moved);
        EXPECT_EQ(on_disk("tank.lmn").fish, in_tank ? tank_fish : tank_fish - 1);
        if (in_tank) {
            EXPECT_NE(out.status, 0);
            EXPECT_EQ(plat::read_file_bytes(path_), before);
            EXPECT_EQ(world().eggs.count(), existing ? 1 : 2);
            if (!fault.persists && !fault.disk_full) {
                EXPECT_EQ(Save_All_Records(), 0);
                const OnDisk tank = on_disk("tank.lmn");
                EXPECT_EQ(tank.ann_age, age) << "her state was lost";
                EXPECT_EQ(tank.carried_age, carried_age) << "her clutch's state was lost";
            }
            ++stayed;
        } else {
            const OnDisk file = on_disk("fault.fsh");
            EXPECT_EQ(file.fish, 1);
            EXPECT_EQ(file.clutches, existing ? 2 : 1);
            ++moved;
            // Told as done: both ledger files on disk hold her and every clutch as exported.
            if (out.status == 0) {
                for (const char* name : {"global.bin", "ledger.ljn"}) {
                    SCOPED_TRACE(name);
                    const files::Ledgers stored = ledgers_on_disk(name);
                    ASSERT_EQ(stored.fish.size(), 1u);
                    EXPECT_EQ(stored.fish[0].key.name.view(), "Ann");
                    EXPECT_EQ(stored.fish[0].exported, 1);
                    ASSERT_EQ(stored.eggs.size(), existing ? 2u : 1u);
                    for (const auto& clutch : stored.eggs) EXPECT_EQ(clutch.exported, 1);
                }
            }
        }
    }
    // A failure up to the tank's own commit keeps the fish home; one after it (a ledger written
    // once the disk had room again) cannot undo a move that both files already hold.
    EXPECT_GT(stayed, 0);
    if (!fault.persists && !fault.disk_full) {
        EXPECT_GT(moved, 0);
    }
}

// Each shard runs as a test of its own, side by side with the others.
INSTANTIATE_TEST_SUITE_P(
    Shards, ItemExportWriteFault,
    ::testing::Values(ExportFaultShard{false, {plat::FileError::NoSpace, false}},
                      ExportFaultShard{false, {plat::FileError::Io, true}},
                      ExportFaultShard{false, {plat::FileError::NoSpace, true, true}},
                      ExportFaultShard{true, {plat::FileError::NoSpace, false}},
                      ExportFaultShard{true, {plat::FileError::Io, true}},
                      ExportFaultShard{true, {plat::FileError::NoSpace, true, true}}),
    [](const ::testing::TestParamInfo<ExportFaultShard>& info) { return shard_name(info.param); });

// The laid clutch exported with each write failing once in turn, its state moved on since it was
// last written: when it stays in the tank, the next write-back stores its newer state.
TEST_F(ItemExportFault, ALaidClutchThatStaysHome_KeepsItsNewerStateForTheNextWriteBack) {
    prepare(false);
    plat::set_file_faults({});
    ASSERT_EQ(export_one(true).status, 0);
    const i64 writes = plat::file_writes_counted();
    plat::clear_file_faults();
    int stayed = 0;
    for (i64 at = 0; at < writes; ++at) {
        SCOPED_TRACE(testing::Message() << "write " << at);
        prepare(false);
        Egg_Record& laid = world().eggs[egg_with_id(601)];
        laid.age += 300;
        laid.changed = 1;
        const u32 age = laid.age;
        plat::FileFaults faults;
        faults.fail_write_at = at;
        plat::set_file_faults(faults);
        const Export_Outcome out = export_one(true);
        plat::clear_file_faults();
        if (egg_with_id(601) < 0) continue;
        EXPECT_FALSE(out.moved);
        EXPECT_EQ(Save_All_Records(), 0);
        EXPECT_EQ(on_disk("tank.lmn").laid_age, age) << "its state was lost";
        ++stayed;
    }
    EXPECT_GT(stayed, 0);
}

// The tank cannot let Ann go, or the laid clutch, once the item file holds her or it (every write
// fails from some point on) and the item file cannot be put back either (its old copy cannot take
// its place again): the export stands and the keeper is told, or, failing before, the individual
// stays home with the item file as it was. Either way it ends in one place, and imported back
// before the tank is opened again (the ledgers in memory let it come, written or not) it is in it
// once.
TEST_F(ItemExportFault,
       TankAndItemFileBothFailingAfterTheCommit_LeaveTheFishInOnePlaceAfterARetry) {
    for (const bool clutch : {false, true}) {
        SCOPED_TRACE(clutch ? "the laid clutch" : "Ann");
        // The laid clutch goes into a file that holds Bob.
        const auto in_tank_now = [&] {
            if (!clutch) return fish_count("Ann");
            int n = 0;
            for (i16 i = 0; i < world().eggs.count(); ++i)
                n += world().eggs[i].own_id == kLaidClutch;
            return n;
        };
        const auto count_of = [&](const OnDisk& file) {
            return clutch ? file.clutches : file.fish;
        };
        prepare(true, clutch);
        plat::set_file_faults({});
        ASSERT_TRUE(export_one(clutch).moved);
        const i64 writes = plat::file_writes_counted();
        plat::clear_file_faults();
        bool stood_with_note = false;
        for (i64 at = 0; at < writes; ++at) {
            SCOPED_TRACE(testing::Message() << "writes failing from " << at);
            prepare(true, clutch);
            register_as_opening();
            const auto before = plat::read_file_bytes(path_);
            const i16 in_tank_file = count_of(on_disk("tank.lmn"));
            AnsweringHost host;
            plat::set_file_faults(both_failing_from(at));
            const Export_Outcome out = export_one(clutch);
            plat::clear_file_faults();
            const bool noted =
                std::ranges::count(host.shown, kNoteTankOwed, &ShownAlert::alert) != 0;
            EXPECT_EQ(in_tank_now() == 0, out.moved);
            if (out.moved) {
                const OnDisk item = on_disk("fault.fsh");
                EXPECT_EQ(count_of(item), 1);
                // Told: the aquarium file still holds it until the next opening.
                EXPECT_EQ(count_of(on_disk("tank.lmn")), noted ? in_tank_file : in_tank_file - 1);
                stood_with_note = stood_with_note || noted;
                const i16 file = open_item_file("fault.fsh");
                i16 id = 0;
                const i16 again = clutch ? Import_Egg(item.first_clutch_id, file, id)
                                         : Import_Fish_From_File(item.first_fish_id, file, id);
                EXPECT_EQ(again, 0);
                Close_Res_File(file);
            } else {
                EXPECT_FALSE(noted);
                EXPECT_TRUE(plat::read_file_bytes(path_) == before)
                    << "the item file is not as it was";
            }
            reopen();
            const int in_tank = in_tank_now();
            EXPECT_EQ(in_tank + count_of(on_disk("fault.fsh")), 1) << "not in exactly one place";
            EXPECT_EQ(count_of(on_disk("tank.lmn")), in_tank_file - 1 + in_tank);
        }
        EXPECT_TRUE(stood_with_note);
    }
}

// An export told moved without its ledger written (every write failing from some point after the
// item file's commit on), whether it stands or the tank let the individual go: once the disk
// takes writes again, the tank closed and opened again has the ledger file hold Ann, or the laid
// clutch, as exported.
TEST_F(ItemExportFault, AStandingExportWithoutItsLedgerWritten_IsInTheLedgerAfterTheNextOpening) {
    for (const bool clutch : {false, true}) {
        for (const bool stands : {true, false}) {
            SCOPED_TRACE(testing::Message() << (clutch ? "the laid clutch" : "Ann")
                                            << (stands ? ", standing" : ", gone"));
            prepare(true, clutch);
            plat::set_file_faults({});
            ASSERT_TRUE(export_one(clutch).moved);
            const i64 writes = plat::file_writes_counted();
            plat::clear_file_faults();
            // The latest point from which on failing writes leave it so.
            bool found = false;
            for (i64 at = writes - 1; at >= 0 && !found; --at) {
                prepare(true, clutch);
                register_as_opening();
                AnsweringHost host;
                plat::set_file_faults(both_failing_from(at));
                const Export_Outcome out = export_one(clutch);
                plat::clear_file_faults();
                const bool stood =
                    std::ranges::count(host.shown, kNoteTankOwed, &ShownAlert::alert) != 0;
                EXPECT_TRUE(!stood || out.status != 0) << "a stand without its ledger told as done";
                found = out.moved && out.status != 0 && stood == stands;
            }
            ASSERT_TRUE(found);
            reopen();
            EXPECT_EQ(exported_on_disk(clutch), clutch ? 1 : 2)
                << "the ledger on disk does not hold the export";
        }
    }
}

// An export told moved whose ledger could not be written (one write failing): the tank closed
// and opened again has the ledger file hold Ann, or the laid clutch, as exported.
TEST_F(ItemExportFault, AnExportWhoseLedgerWriteFailedOnce_IsInTheLedgerAfterTheNextOpening) {
    for (const bool clutch : {false, true}) {
        SCOPED_TRACE(clutch ? "the laid clutch" : "Ann");
        prepare(true, clutch);
        plat::set_file_faults({});
        ASSERT_TRUE(export_one(clutch).moved);
        const i64 writes = plat::file_writes_counted();
        plat::clear_file_faults();
        int told = 0;
        for (i64 at = 0; at < writes; ++at) {
            SCOPED_TRACE(testing::Message() << "write " << at);
            prepare(true, clutch);
            register_as_opening();
            plat::FileFaults faults;
            faults.fail_write_at = at;
            plat::set_file_faults(faults);
            const Export_Outcome out = export_one(clutch);
            plat::clear_file_faults();
            if (!out.moved || out.status == 0) continue;
            ++told;
            reopen();
            EXPECT_EQ(exported_on_disk(clutch), clutch ? 1 : 2)
                << "the ledger on disk does not hold the export";
        }
        EXPECT_GT(told, 0);
    }
}

// Memory running out at any one allocation of an export, Ann's (her clutch with her) or the laid
// clutch's: one told moved has the ledger entries keep the names of the headers, which no file
// holds once the individual has left the tank.
TEST_F(ItemExportFault, AnExportRunningOutOfMemoryAtAnyAllocation_KeepsTheHeaderNamesInTheLedger) {
    for (const bool clutch : {false, true}) {
        SCOPED_TRACE(clutch ? "the laid clutch" : "Ann");
        // Until the export's allocations are all passed.
        for (long after = 0;; ++after) {
            SCOPED_TRACE(testing::Message() << "allocation " << after);
            ASSERT_LT(after, 20000);
            prepare(false);
            register_as_opening();
            toolbox::pool().fail_after(after);
            const Export_Outcome out = export_one(clutch);
            const bool failed = !toolbox::pool().failure_pending();
            toolbox::pool().fail_after(-1);
            if (!failed) break;
            if (!out.moved) continue;
            for (const auto& entry : ledgers_.eggs) {
                if (entry.key.own_id == (clutch ? kLaidClutch : kCarriedClutch)) {
                    EXPECT_EQ(entry.header_name.view(), clutch ? "item 601" : "item 600");
                }
            }
            if (!clutch) {
                ASSERT_NE(ledger_entry("Ann"), nullptr);
                EXPECT_EQ(ledger_entry("Ann")->header_name.view(), "item 500");
            }
        }
    }
}

// The finished copy cannot be synced or cannot take the file's place: the export is refused
// and everything stays where it was.
TEST_F(ItemExportFault, AFailedSyncOrRename_LeavesTheFishInTheTank) {
    for (bool existing : {false, true}) {
        for (bool rename : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (existing ? "existing, " : "new, ") << (rename ? "rename" : "sync"));
            prepare(existing);
            const auto before = plat::read_file_bytes(path_);
            plat::FileFaults faults;
            (rename ? faults.fail_rename : faults.fail_sync) = true;
            plat::set_file_faults(faults);
            const Export_Outcome out = export_ann();
            plat::clear_file_faults();
            EXPECT_NE(out.status, 0);
            EXPECT_FALSE(out.moved);
            EXPECT_GE(fish_named("Ann"), 0);
            EXPECT_EQ(plat::read_file_bytes(path_), before);
        }
    }
}

// The name chosen for the file as it was is taken before the file can be kept under it (another
// program made a file there): the export is refused, with the item file, the other program's file
// and the tank as they were.
TEST_F(ItemExportFault, AKeptCopysNameTakenMeanwhile_RefusesTheExport) {
    prepare(true);
    const auto before = plat::read_file_bytes(path_);
    const fs::path taken = root_ / ("~LMOLD" + std::to_string(getpid()) + "-0.tmp");
    ASSERT_FALSE(fs::exists(taken));
    Set_Import_Path(path_);
    const Item_File_Export out = Export_To_Item_File(true, fish_named("Ann"), path_, [&] {
        std::ofstream(taken) << "another program's";
    });
    EXPECT_NE(out.outcome.status, 0);
    EXPECT_FALSE(out.outcome.moved);
    EXPECT_GE(fish_named("Ann"), 0);
    EXPECT_EQ(plat::read_file_bytes(path_), before);
    std::ifstream kept(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "another program's");
}

}  // namespace
