// Conversion of every kind of old file, checked record by record against the fixture's
// "Updater.rez" and the record layouts.
#include <gtest/gtest.h>

#include <functional>

#include "tests/updater/updater_fixture.h"
#include "toolbox/bytes.h"
#include "updater/updater_commands.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

namespace updater_test {
namespace {

using Check = std::function<void(UpdaterTest&, const std::string&)>;

// The array of five chars is four letters and the terminator, so a literal of another length does
// not compile.
Res_Type t(const char (&code)[5]) {
    return Four_CC(code);
}

// Reads the first two bytes as a little-endian number. A missing or shorter record gives -1, so
// the comparison with 150 fails instead of reading past the end.
i16 version_of(UpdaterTest& test, const std::string& file, const char (&type)[5], int id) {
    const auto v = test.resource(file, Four_CC(type), id);
    return v && v->size() >= 2 ? bytes::load_i16_le(v->data()) : -1;
}

// The fixture's pictures: 1 in old files, 9 (8 for 'ACDP' 142) in "Updater.rez".
void expect_picture(UpdaterTest& test, const std::string& file, const char (&type)[5], int id,
                    u8 value) {
    // The fixture's pictures carry their number in the last byte, so that byte tells which file
    // the picture came from. The ASSERT leaves only this helper, and the caller goes on.
    const auto p = test.resource(file, Four_CC(type), id);
    ASSERT_TRUE(p) << type << " " << id;
    EXPECT_EQ(p->back(), value) << type << " " << id;
}

// One row of the table: the name used for the trace and the file, the function that builds the old
// file, and the check run on the path of the converted one.
struct KindCase {
    const char* what;
    OldFile (*file)();
    Check check;
};

// In the checks, picture value 9 or 8 means the record was replaced from "Updater.rez", and 1
// means the old one was kept. Version records must read 150.
const KindCase kKindCases[] = {
    {"drug", old_drug_file,
     [](UpdaterTest& u, const std::string& f) {
         expect_picture(u, f, "DRDP", 900, 9);
         expect_picture(u, f, "DRDP", 901, 9);
         expect_picture(u, f, "DRDP", 902, 1);  // "Updater.rez" has none: kept
         for (int id : {900, 901, 902}) EXPECT_EQ(version_of(u, f, "DrVe", id), 150) << id;
     }},
    {"food", old_food_file,
     [](UpdaterTest& u, const std::string& f) {
         expect_picture(u, f, "FDDP", 700, 9);
         EXPECT_EQ(version_of(u, f, "FdVe", 700), 150);
         const auto header = u.resource(f, t("Fd_H"), 700);
         ASSERT_TRUE(header);
         ASSERT_EQ(header->size(), 548u);
         // The PString description became zero-terminated text.
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(header->data() + 34)), "Mixed");
         EXPECT_EQ((*header)[545], 0);
     }},
    {"plant", old_plant_file,
     [](UpdaterTest& u, const std::string& f) {
         expect_picture(u, f, "PLDP", 4100, 9);
         EXPECT_EQ(version_of(u, f, "PlVe", 4100), 150);
         EXPECT_EQ(u.resource(f, t("PlPH"), 128)->size(), 290u);
         const auto paged = u.resource(f, t("PlTH"), 4100);
         // A head of 70 bytes is followed by two pages of 546 bytes each, 1162 in all.
         ASSERT_EQ(paged->size(), 70u + 2 * 546);
         // The second page starts at 70 + 546 = 616, and its text one byte further on.
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(paged->data() + 70 + 546 + 1), 4),
                   "Care");
     }},
    {"accessory", old_accessory_file,
     [](UpdaterTest& u, const std::string& f) {
         std::string name;
         // The last argument receives the record's name, which has to survive the replacement
         // because accessories are matched by it.
         ASSERT_TRUE(u.resource(f, t("ACDP"), 300, &name));
         EXPECT_EQ(name, "Rock");
         expect_picture(u, f, "ACDP", 300, 9);         // by name
         expect_picture(u, f, "ACDP", 301, 8);         // "Kinkaku-ji": by the table's id 142
         EXPECT_FALSE(u.resource(f, t("ACDP"), 302));  // letter case differs: no row
         for (int id : {300, 301, 302}) EXPECT_EQ(version_of(u, f, "AcVe", id), 150) << id;
         EXPECT_EQ(u.resource(f, t("AccH"), 300)->size(), 546u);
     }},
    {"engine resource file", old_engine_file,
     [](UpdaterTest& u, const std::string& f) {
         EXPECT_EQ(version_of(u, f, "LmVe", 128), 150);
         const auto light = u.resource(f, t("Ligt"), 400);
         ASSERT_TRUE(light);
         EXPECT_EQ(*light, (Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
         const auto header = u.resource(f, t("LigH"), 400);
         ASSERT_TRUE(header);
         // The text starts at byte 1, so byte 0 is skipped and exactly nine characters are
         // compared.
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(header->data() + 1), 9), "New light");
     }},
    {"fish file", [] { return old_fish_file(); },
     [](UpdaterTest& u, const std::string& f) {
         for (int id : {1280, 1281}) {
             const auto fish = u.resource(f, t("FshI"), id);
             ASSERT_TRUE(fish);
             ASSERT_EQ(fish->size(), 464u);
             // Builds the expected 34-byte field: a length byte of 4, the letters "none", and
             // zeros up to the end.
             Bytes none(34, 0);
             none[0] = 4;
             std::memcpy(none.data() + 1, "none", 4);
             // Two such fields, each followed by a 32-bit zero, fill the tail of the record: 388
             // to 422, 422 to 426, 426 to 460 and 460 to 464.
             EXPECT_EQ(Bytes(fish->begin() + 388, fish->begin() + 422), none);
             EXPECT_EQ(bytes::load_u32_le(fish->data() + 422), 0u);
             EXPECT_EQ(Bytes(fish->begin() + 426, fish->begin() + 460), none);
             EXPECT_EQ(bytes::load_u32_le(fish->data() + 460), 0u);
             // The name's text is at byte 329, and the id picks the digit: 1280 gives "Fish 0",
             // 1281 gives "Fish 1".
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(fish->data() + 329), 6),
                       "Fish " + std::to_string(id - 1280));
         }
         EXPECT_EQ(u.resource(f, t("EggI"), 3200)->size(), 418u);
         // Converted fish files must not keep any record of these two types.
         EXPECT_EQ(u.count(f, t("FAPC")), 0);
         EXPECT_EQ(u.count(f, t("FBPC")), 0);
         expect_picture(u, f, "FADP", 3200, 9);
         expect_picture(u, f, "FBDP", 3200, 9);
         expect_picture(u, f, "EGDP", 3200, 9);
         EXPECT_EQ(*u.resource(f, t("FsTI"), 3200), Bytes(200, 9));
         // This record keeps the bytes of the old file, unlike 'FsTI' above, which was replaced.
         EXPECT_EQ(*u.resource(f, t("FsT2"), 3200), Bytes(60, 6));  // not in "Updater.rez"
         EXPECT_EQ(u.count(f, t("ELRA")), 4);
         EXPECT_EQ(u.count(f, t("ELRB")), 2);
         EXPECT_EQ(version_of(u, f, "FiVe", 3200), 150);
         // Re-laid headers: the birth place moved behind the name's padding byte.
         const auto header = u.resource(f, t("FshH"), 1281);
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(header->data() + 291), 5), "River");
     }},
    {"aquarium", old_aquarium_file,
     [](UpdaterTest& u, const std::string& f) {
         // An aquarium gets its own version record as well as the one for the species it holds.
         EXPECT_EQ(version_of(u, f, "LuVe", 128), 150);
         EXPECT_EQ(version_of(u, f, "FiVe", 3200), 150);
         EXPECT_EQ(u.resource(f, t("FshI"), 1280)->size(), 464u);
         EXPECT_EQ(u.resource(f, t("Ligt"), 400)->size(), 20u);
         expect_picture(u, f, "DRDP", 900, 9);
         expect_picture(u, f, "ACDP", 300, 9);
         // Items in an aquarium get no version records of their own.
         EXPECT_FALSE(u.resource(f, t("DrVe"), 900));
         EXPECT_FALSE(u.resource(f, t("AcVe"), 300));
         // These three header types all end up at the same size, 546 bytes.
         for (Res_Type type : {t("FltH"), t("HtrH"), t("FdHd")})
             EXPECT_EQ(u.resource(f, type, 400)->size(), 546u);
         EXPECT_EQ(*u.resource(f, t("SicI"), 400), (Bytes{7, 0, 7, 7, 7, 7, 7, 7}));
     }},
};

// Each kind of file goes through the same steps: write it in the old form, convert it, check the
// records, then examine and update it again. The traces name the kind in any failure.
TEST_F(UpdaterTest, EveryKindOfOldFile_ConvertsRecordByRecord) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.what);
        for (bool version2 : {false, true}) {
            // Built anew on each pass, with the flag first off and then on; both forms must
            // convert to records that pass the same check.
            OldFile old = c.file();
            old.version2 = version2;
            // The name is the same on both passes, so the second old file takes the place of the
            // first converted one.
            const std::string f = write_old(std::string(c.what) + ".old", old);
            // An ASSERT, because the checks dereference records that exist only after a successful
            // conversion.
            ASSERT_EQ(convert(f), 1);
            c.check(*this, f);
            EXPECT_EQ(restest::read_file(f).at(36), 0);  // the converted flag is cleared
            EXPECT_TRUE(temporary_files().empty());
            // A second run finds the file current and changes nothing.
            const Bytes converted = restest::read_file(f);
            // Opening succeeds for a current file too; it is the answer "NO" that tells the caller
            // there is nothing to do.
            ASSERT_EQ(updater::Open_User_File(f.c_str()), 1);
            char answer[8] = {};
            EXPECT_EQ(updater::List_User_File(300, answer), 1);
            EXPECT_STREQ(answer, "NO");
            // Zero here means nothing was converted, not that an error occurred.
            EXPECT_EQ(updater::Update_User_File(), 0);
            updater::Close_User_File();
            // Compares the whole file byte for byte, so neither the opening nor the refused update
            // may write to it.
            EXPECT_EQ(restest::read_file(f), converted);
        }
    }
}

}  // namespace
}  // namespace updater_test
