// "Updater.rez" of each edition: every resource the data updater reads, the same as in the item
// files it stands for, and no version records.
#include <gtest/gtest.h>

#include "tests/content/edition_files.h"
#include "toolbox/res/res_access.h"
#include "tools/contentgen/updater_file.h"

using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Res_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Load_Res_By_Name;
using toolbox::Mem_Handle;
using toolbox::Res_Type;

namespace datatest {
namespace {

struct Expected {
    Res_Type type;
    // The id in the item file. For an entry with a name it serves only the failure messages, since
    // the updater file may keep that picture under another id.
    int id;
    std::vector<u8> bytes;
    std::string name;  // an accessory picture is looked up by this name
};

struct Family {
    const char* folder;
    const char* index;
    std::vector<const char*> types;
    // How many ids after the item's own are tried as well: 3 covers id to id + 3. Fish have two
    // rows in the table because only their frame sets span several ids.
    int extra_ids;
};

const Family kFamilies[] = {
    {"fish", "FsTI", {"FADP", "FBDP", "EGDP", "FsTI", "FsTH", "FsT2", "SuS#", "PrF#"}, 0},
    {"fish", "FsTI", {"ELRA", "ELRB"}, 3},
    {"medicines", "DrgI", {"DRDP"}, 0},
    {"foods", "Fd_I", {"FDDP"}, 0},
    {"plants", "PlTI", {"PLDP"}, 0},
    {"accessories", "AccI", {"ACDP"}, 0},
};

class UpdaterFileTest : public EditionTest {
  protected:
    // What the item files of the edition give "Updater.rez".
    std::vector<Expected> expected() {
        std::vector<Expected> out;
        const fs::path items = edition_dir(GetParam()) / contentgen::kItemFolder;
        for (const Family& family : kFamilies) {
            for (const auto& e : fs::directory_iterator(items / family.folder)) {
                const i16 file = open(e.path());
                // The first resource of the index type supplies the item's id, and the other
                // resources are looked up from it.
                Mem_Handle index = nullptr;
                EXPECT_EQ(Load_Cur_File_Res_By_Index(&index, four_cc(family.index), 1), 0);
                i16 id = 0;
                Get_Res_Id(&id, index);
                std::string name;
                if (family.folder == std::string("accessories")) {
                    const auto header = resource_bytes(Four_CC("AccH"), id);
                    // The header starts with a length byte followed by the text: a first byte of 5
                    // takes bytes 1 to 5 as the name.
                    name.assign(header->begin() + 1, header->begin() + 1 + (*header)[0]);
                }
                for (const char* type : family.types) {
                    for (int i = 0; i <= family.extra_ids; ++i) {
                        // A resource the item file lacks is passed over, so the list holds just
                        // what the item files really contain.
                        if (auto bytes = resource_bytes(four_cc(type), id + i))
                            out.push_back({four_cc(type), id + i, std::move(*bytes), name});
                    }
                }
                Close_Res_File(file);
            }
        }
        return out;
    }
};

TEST_P(UpdaterFileTest, HoldsWhatTheConversionsRead) {
    const auto wanted = expected();
    // The comparison loop would pass on an empty list, so this guards against item folders that
    // yield almost nothing.
    ASSERT_GT(wanted.size(), 100u);
    // Opened after expected() has closed its item files, so that the current-file count at the end
    // refers to the updater file.
    open(edition_dir(GetParam()) / contentgen::kUpdaterFileName);
    for (const Expected& e : wanted) {
        int id = e.id;
        if (!e.name.empty()) {
            Mem_Handle h = nullptr;
            // The lookup takes a length byte and then the characters. The name came from a header
            // with a one-byte length, so it is at most 255 bytes and fits.
            u8 name[256] = {static_cast<u8>(e.name.size())};
            std::memcpy(name + 1, e.name.data(), e.name.size());
            ASSERT_EQ(Load_Res_By_Name(&h, e.type, name), 0) << e.name;
            i16 found = 0;
            Get_Res_Id(&found, h);
            // From here on the id found by name replaces the item file's, and the bytes are
            // compared under it.
            id = found;
        }
        const auto stored = resource_bytes(e.type, id);
        ASSERT_TRUE(stored) << e.type << " " << e.id;
        EXPECT_EQ(*stored, e.bytes) << e.type << " " << e.id;
    }
    EXPECT_EQ(check_layout(Four_CC("PICT"), *resource_bytes(Four_CC("PICT"), 264)), "");
    EXPECT_TRUE(has_resource(Four_CC("LigH"), 400));
    for (const char* type : {"LmVe", "LuVe", "FiVe", "PlVe", "AcVe", "FdVe", "DrVe"})
        EXPECT_EQ(Count_Cur_File_Res(four_cc(type)), 0) << type;
}

// Each edition runs as a test of its own, comparing its updater file with its own item files only.
INSTANTIATE_TEST_SUITE_P(Editions, UpdaterFileTest, ::testing::ValuesIn(contentgen::kEditions),
                         edition_test_name);

}  // namespace
}  // namespace datatest
