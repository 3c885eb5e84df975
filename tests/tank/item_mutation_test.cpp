// Hostile item files: bounded random mutation of valid fish, plant, accessory, food and medicine
// files (the whole file, or one record cut short or given wrong counts). Every import either
// refuses the item or takes it in whole; nothing crashes and every index the tank holds stays
// valid.
#include <random>

#include "model/files/version_files.h"
#include "tank/item_adding.h"
#include "tank/item_import.h"
#include "tests/tank/item_file_fixture.h"
#include "tests/toolbox/res_fixture.h"

using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res_By_Index;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Info;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

using namespace model;

using namespace tank;

namespace {

using restest::Bytes;

// Drives the item imports with damaged files and checks the tank after each run. A run builds a
// valid file, damages one record or the whole file, passes it to import_everything and then calls
// expect_tank_consistent. No import's result is looked at: a refusal is as good as a success, and
// only the state left in the world counts.
class ItemMutation : public ItemFileTest {
  protected:
    // Every import an item file offers, each item once.
    static void import_everything(i16 file) {
        // The outcome of the version check is dropped, so the imports below run even on a file it
        // turns down.
        for (const char* info : {"FsTI", "PlTI", "AccI", "Fd_I", "DrgI"})
            files::Check_Item_File_Version(file, code_of(info), Four_CC("FiVe"));
        // ids_of returns a finished list, so the loop does not depend on which file is current
        // while an import runs.
        for (i16 id : ids_of(file, "FshI")) {
            i16 new_id = 0;
            Import_Fish_From_File(id, file, new_id);
        }
        for (i16 id : ids_of(file, "EggI")) {
            i16 new_id = 0;
            Import_Egg(id, file, new_id);
        }
        for (i16 id : ids_of(file, "PlPI")) Add_Plant_From_Resource(id, file);
        Import_Accessory(file);
        Import_Food(file);
        Import_Drug(file);
    }
    // Resource indexes run from 1 to the count, unlike the tank's tables, which start at 0. An id
    // that a damaged map lists twice is returned twice, and a type the file lacks gives an empty
    // list.
    static std::vector<i16> ids_of(i16 file, const char* type) {
        std::vector<i16> ids;
        const CurrentResFile current(file);
        for (i16 i = 1; i <= Count_Cur_File_Res(code_of(type)); ++i) {
            u16 id = 0;
            Get_Res_Info(Get_Cur_File_Res_By_Index(code_of(type), i), &id, nullptr, nullptr);
            ids.push_back(static_cast<i16>(id));
        }
        return ids;
    }
    // Every index the tank holds names an entry of its table.
    static void expect_tank_consistent() {
        // A failing ASSERT only leaves this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        const World& w = world();
        for (i16 i = 0; i < w.fish.count(); ++i) {
            ASSERT_LT(w.fish[i].species, w.species.count());
            // A fish may carry no clutch, so kNoIndex passes here; a species index has no such
            // exception.
            const i16 egg = w.fish[i].pregnancy.carried_egg;
            ASSERT_TRUE(egg == kNoIndex || egg < w.eggs.count());
        }
        for (i16 i = 0; i < w.eggs.count(); ++i) ASSERT_LT(w.eggs[i].species, w.species.count());
        for (i16 i = 0; i < w.plants.count(); ++i)
            ASSERT_LT(w.plants[i].type, w.plant_types.count());
        // The object's type decides which table its index belongs to; objects of other types are
        // not checked.
        for (i16 i = 0; i < w.scene.count(); ++i) {
            const Scene_Object& o = w.scene[i];
            if (o.type == kSceneFish) {
                ASSERT_LT(o.index, w.fish.count());
            }
            if (o.type == kScenePlant) {
                ASSERT_LT(o.index, w.plants.count());
            }
            if (o.type == kSceneAccessory) {
                ASSERT_LT(o.index, w.accessories.count());
            }
            if (o.type == kSceneEgg) {
                ASSERT_LT(o.index, w.eggs.count());
            }
        }
    }
    // One record of the file replaced by a mutated copy (cut short, counts and ids changed).
    static void mutate_one_record(i16 file, std::mt19937& rng) {
        const char* const types[] = {"FshI", "EggI", "FsTI", "PrF#", "SuS#", "PlPI", "PlTI",
                                     "AccI", "Fd_I", "DrgI", "AMV#", "ELRA", "EGPP", "ACPC"};
        const char* type = types[rng() % std::size(types)];
        const std::vector<i16> ids = ids_of(file, type);
        // A seed file holds only some of these types. When the drawn one is missing, the file
        // stays valid and the run imports it undamaged.
        if (ids.empty()) return;
        const i16 id = ids[rng() % ids.size()];
        const CurrentResFile current(file);
        Mem_Handle h = nullptr;
        if (Load_Cur_File_Res_By_Id(&h, code_of(type), id) != 0) return;
        // The bytes are copied out before the handle is released, as they must outlive it.
        Bytes data(static_cast<const u8*>(*h), static_cast<const u8*>(*h) + Get_Handle_Size(h));
        Release_Res(h);
        // About one time in three the record is cut short. The new length runs from 0 to the full
        // size: a 10-byte record keeps 0 to 10 bytes. The + 1 also keeps the modulo from dividing
        // by zero on an empty record.
        data = rng() % 3 == 0 ? Bytes(data.begin(), data.begin() + rng() % (data.size() + 1))
                              : restest::mutate_bytes(data, rng);
        fixtures::add_record(code_of(type), id, "", data);
        Update_Res_File(file);
    }
};

TEST_F(ItemMutation, HostileItemFiles_AreRefusedOrImportedWhole) {
    void (*const seeds[])() = {mother, fish_twice, fern, small_rock, [] {
                                   food(10);
                                   drug(5);
                               }};
    // The fixed seed makes the whole test repeatable, but each run draws on from the one before,
    // so a single run cannot be replayed alone.
    std::mt19937 rng(20261214);
    // Counts on across all seeds, 5 × 60 = 300 runs, so no two files share a name. It is raised
    // while the name is built: "run 8" in a failure means seed7.fsh.
    int n = 0;
    for (auto fill : seeds) {
        for (int i = 0; i < 60; ++i) {
            const i16 file = item_file("seed" + std::to_string(n++) + ".fsh", fill);
            if (i % 2 == 0) {
                mutate_one_record(file, rng);
            } else {
                // The whole file mutated on disk and opened afresh.
                const std::string path =
                    (root_ / ("seed" + std::to_string(n - 1) + ".fsh")).string();
                // Closed first, so that the bytes are read and overwritten while this test no
                // longer holds the file open.
                Close_Res_File(file);
                const Bytes bytes = restest::mutate_bytes(restest::read_file(path), rng);
                restest::write_file(path, bytes);
                const i16 reopened = Open_Res_File(std::string_view(path));
                Get_Res_Error();
                // Damage that keeps the file from opening ends the run here, with nothing
                // imported.
                if (reopened <= 0) continue;
                // The imports start with the aquarium file current; the item file reaches them by
                // its number.
                Use_Res_File(Aquarium_File());
                import_everything(reopened);
                Close_Res_File(reopened);
                ASSERT_NO_FATAL_FAILURE(expect_tank_consistent()) << "run " << n;
                continue;
            }
            Use_Res_File(Aquarium_File());
            import_everything(file);
            Close_Res_File(file);
            ASSERT_NO_FATAL_FAILURE(expect_tank_consistent()) << "run " << n;
        }
    }
}

}  // namespace
