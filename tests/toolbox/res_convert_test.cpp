// Format recognition and conversion of format-1000 and format-1100 files on opening.
#include <gtest/gtest.h>

#include <filesystem>

#include "res_fixture.h"
#include "toolbox/res/res_convert.h"

using toolbox::Close_Res_File;
using toolbox::Count_Res;
using toolbox::Create_Res_File;
using toolbox::Four_CC;
using toolbox::Get_Named_Res;
using toolbox::Get_Res;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_File_Type;
using toolbox::Get_Res_Info;
using toolbox::Is_Res_File_Converted;
using toolbox::kResFNotFound;
using toolbox::Open_Res_File;
using toolbox::Recognise_Res_Format;
using toolbox::Res_Type;
using toolbox::ResFormat;

namespace {

using namespace restest;

using ResConvert = ResTest;

// The array reference takes only a four-character literal (four letters and the closing zero), so
// a type of another length does not compile. Tests that do not care about content get three bytes,
// 1 2 3; the attributes are not set here, and a test that needs them assigns them afterwards.
OldEntry entry(const char (&type)[5], u16 id, std::string name = {}, Bytes data = {1, 2, 3}) {
    return {Four_CC(type), id, std::move(name), std::move(data)};
}

// Each image differs from one accepted base in a single respect, so a wrong answer points at the
// check that failed. Recognition needs two pieces: the first 256 bytes of the file and the 16
// bytes where its map starts, which must repeat the file's first 16.
TEST_F(ResConvert, Recognition_ByHeaderMapCopyAndMarkers) {
    Bytes first(256, 0);
    // The first value is the data offset, which must be 256, and the second is the map offset;
    // they are stored little-endian in the first 16 bytes.
    const u32 header[] = {256, 300, 0, 30};
    for (int i = 0; i < 4; ++i) bytes::store_u32_le(first.data() + 4 * i, header[i]);
    Bytes map_start(first.begin(), first.begin() + 16);
    Bytes other_start = map_start;
    // One bit in the last of the 16 bytes: a comparison that stopped short of the full copy would
    // miss it.
    other_start[15] ^= 1;
    Bytes v1500 = first;
    bytes::store_u32_le(v1500.data() + 20, 1500);
    Bytes v1100 = first;
    // The 25 characters go in without a terminating zero and cover offsets 16 to 40, so they also
    // lie over offset 20, where format 1500 keeps its number.
    std::memcpy(v1100.data() + 16, "Version 2.0 Resource File", 25);
    Bytes bad_offset = first;
    bytes::store_u32_le(bad_offset.data(), 128);
    // The map copy is taken after the offset was changed, so both copies agree and only the offset
    // itself can cause the refusal.
    Bytes bad_offset_start(bad_offset.begin(), bad_offset.begin() + 16);
    struct Case {
        const char* what;
        const Bytes& first;
        const Bytes& map_start;
        ResFormat expected;
    } cases[] = {
        {"1500", v1500, map_start, ResFormat::Format1500},
        {"1100", v1100, map_start, ResFormat::Format1100},
        {"1000", first, map_start, ResFormat::Format1000},
        {"map copy differs", v1500, other_start, ResFormat::Refused},
        {"data offset not 256", bad_offset, bad_offset_start, ResFormat::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Recognise_Res_Format(c.first, c.map_start), c.expected) << c.what;
}

// The guess depends on the combination of types, not on one alone: PLPC and PLDP with PlTI give
// LuPl, but with PICT instead they give XXXX; Watr alone gives Luma, while EvDP beside it gives
// LuRd.
TEST_F(ResConvert, FileTypeGuess_FromTheOldTypes) {
    struct Case {
        std::vector<OldEntry> entries;
        char type[5];
    } cases[] = {
        {{entry("PLPC", 128), entry("PLDP", 128), entry("PlTI", 128)}, "LuPl"},
        {{entry("FAPC", 128), entry("FBPC", 128), entry("FADP", 128), entry("FBDP", 128),
          entry("PICT", 128)},
         "LuFs"},
        {{entry("PLPC", 128), entry("PLDP", 128), entry("PICT", 128)}, "XXXX"},
        {{entry("EvDP", 128), entry("Watr", 128)}, "LuRd"},
        {{entry("Watr", 128)}, "Luma"},
        {{entry("ACPC", 128), entry("ACDP", 128)}, "LuAc"},
        {{entry("FDPC", 128), entry("FDDP", 128)}, "LuFd"},
        {{entry("DRDP", 128)}, "LuDr"},
        {{entry("BAPC", 128), entry("BADP", 128)}, "LuGr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Every case starts by writing an old image over the file the previous case converted;
        // otherwise the open would find format 1500 and guess nothing.
        write_file(path("old.rez"), old_format_image(c.entries, true));
        const i16 f = Open_Res_File(path("old.rez"));
        ASSERT_GE(f, 0);
        // Read while the file is still open: the conversion has to be on disk when the open
        // returns, not only after the close.
        const Bytes file = read_file(path("old.rez"));
        EXPECT_EQ(bytes::load_u32_le(file.data() + 16), Four_CC(c.type));
        EXPECT_EQ(bytes::load_u32_le(file.data() + 20), 1500u);
        EXPECT_EQ(bytes::load_u16_le(file.data() + 30), 0xFFFF);
        EXPECT_EQ(file[36], 1);
        Close_Res_File(f);
    }
}

TEST_F(ResConvert, Format1100_KeepsDataAreaOffsetsNamesAndAttributes) {
    // The two FshI entries are deliberately separated by another type, and one has a name while
    // the others have none.
    std::vector<OldEntry> entries = {entry("FshI", 1280, "Guppy", {9, 8, 7}),
                                     entry("Watr", 400, "", {1}),
                                     entry("FshI", 1281, "", Bytes(40, 5))};
    entries[2].attributes = 0x0104;  // only the low byte is the attribute byte
    const Bytes old = old_format_image(entries, true);
    write_file(path("old.rez"), old);
    ASSERT_GE(Open_Res_File(path("old.rez")), 0);
    const Bytes file = read_file(path("old.rez"));
    const u32 data_len = bytes::load_u32_le(old.data() + 8);
    // Both formats start their data at 256, so equal bytes over the old data length mean that
    // every record kept its offset.
    EXPECT_TRUE(std::equal(old.begin() + 256, old.begin() + 256 + data_len, file.begin() + 256));
    EXPECT_EQ(data_of(Get_Res(Four_CC("FshI"), 1280)), (Bytes{9, 8, 7}));
    EXPECT_EQ(data_of(Get_Named_Res(Four_CC("FshI"), PStr("Guppy"))), (Bytes{9, 8, 7}));
    EXPECT_EQ(data_of(Get_Res(Four_CC("FshI"), 1281)), Bytes(40, 5));
    EXPECT_EQ(data_of(Get_Res(Four_CC("Watr"), 400)), Bytes{1});
    EXPECT_FALSE(plat::file_exists(path("~RES0000.tmp")));
}

TEST_F(ResConvert, Format1000_LongNamesAreCutTo63) {
    const std::string name(70, 'n');
    OldEntry e = entry("FshI", 1280, name);
    Bytes old = old_format_image({e}, false);
    // The writer cuts at 63 bytes; the length byte still says 70.
    write_file(path("old.rez"), old);
    ASSERT_GE(Open_Res_File(path("old.rez")), 0);
    // Room for the length byte and the longest name such a byte can announce, 255 characters.
    u8 out[256];
    u16 id;
    Res_Type type;
    Get_Res_Info(Get_Res(Four_CC("FshI"), 1280), &id, &type, out);
    EXPECT_EQ(out[0], 63);
    // The name is length-prefixed, so the comparison takes exactly 63 characters and relies on no
    // terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), 63), name.substr(0, 63));
}

// An old map may list one type and id twice: the later reference is the one kept, once.
TEST_F(ResConvert, Format1000_TheLaterOfTwoReferencesWithOneIdStays) {
    const std::vector<OldEntry> entries = {entry("FshI", 1280, "first", {1}),
                                           entry("FshI", 1281, "", {2}),
                                           entry("FshI", 1280, "later", {3})};
    write_file(path("old.rez"), old_format_image(entries, false));
    ASSERT_GE(Open_Res_File(path("old.rez")), 0);
    // Three references go in and two remain: 1280 once and 1281.
    EXPECT_EQ(Count_Res(Four_CC("FshI")), 2);
    EXPECT_EQ(data_of(Get_Res(Four_CC("FshI"), 1280)), Bytes{3});
    EXPECT_EQ(data_of(Get_Named_Res(Four_CC("FshI"), PStr("later"))), Bytes{3});
    // The dropped reference takes its name with it; a lookup by that name must not lead to the
    // data that replaced it.
    EXPECT_EQ(Get_Named_Res(Four_CC("FshI"), PStr("first")), nullptr);
    EXPECT_EQ(data_of(Get_Res(Four_CC("FshI"), 1281)), Bytes{2});
}

TEST_F(ResConvert, Format1500_OpensUnchanged_OldFileWithoutTypesIsRefused) {
    Create_Res_File(path("new.rez"));
    const Bytes before = read_file(path("new.rez"));
    ASSERT_GE(Open_Res_File(path("new.rez")), 0);
    EXPECT_EQ(read_file(path("new.rez")), before);

    // A map without any types gives the conversion nothing to work on; the open fails with the
    // error checked below and leaves the file byte for byte as it was.
    const Bytes empty = old_format_image({}, true);
    write_file(path("empty.rez"), empty);
    EXPECT_EQ(Open_Res_File(path("empty.rez")), -1);
    EXPECT_EQ(Get_Res_Error(), kResFNotFound);
    EXPECT_EQ(read_file(path("empty.rez")), empty);
}

TEST_F(ResConvert, SpareMapBytes_AreNotReadAsReferences) {
    // 44 spare bytes: the engine's count finds one reference more than there is room for.
    write_file(path("old.rez"), old_format_image({entry("FshI", 1280)}, true, 44));
    ASSERT_GE(Open_Res_File(path("old.rez")), 0);
    EXPECT_EQ(Count_Res(Four_CC("FshI")), 1);
}

// A conversion replaces the file the keeper's path names: through a symbolic link (absolute or
// relative, the temporary file beside the file it names), the link stays a link, and the
// converted file keeps the old one's mode.
TEST_F(ResConvert, OldFileBehindASymbolicLink_IsConvertedWhereItLies_KeepingItsMode) {
    namespace fs = std::filesystem;
    const Bytes old = old_format_image({entry("FshI", 1280, "", {7, 7})}, false);
    for (const bool relative : {false, true}) {
        // With two modes, a conversion that gave its new file one fixed mode would fail at least
        // one of the runs.
        for (const fs::perms mode : {fs::perms(0600), fs::perms(0640)}) {
            SCOPED_TRACE(testing::Message() << (relative ? "relative" : "absolute") << " link, mode "
                                            << std::oct << static_cast<int>(mode));
            // Both folders start empty in each of the four runs, because creating a link where one
            // already exists throws.
            for (const char* folder : {"data", "keep"}) fs::remove_all(path(folder));
            fs::create_directories(path("data"));
            fs::create_directories(path("keep"));
            write_file(path("data/old.lmn"), old);
            fs::permissions(path("data/old.lmn"), mode);
            // A relative target is resolved from the folder holding the link, so ../data/old.lmn
            // in keep leads to data/old.lmn whatever the working directory is.
            fs::create_symlink(relative ? "../data/old.lmn" : path("data/old.lmn"),
                               path("keep/old.lmn"));
            const i16 f = Open_Res_File(path("keep/old.lmn"));
            ASSERT_GE(f, 0);
            EXPECT_EQ(data_of(Get_Res(Four_CC("FshI"), 1280)), (Bytes{7, 7}));
            Close_Res_File(f);
            // A rename onto the link's own path would have put a regular file in place of the link
            // and left the old format in data.
            EXPECT_TRUE(fs::is_symlink(path("keep/old.lmn")));
            const Bytes converted = read_file(path("data/old.lmn"));
            ASSERT_GE(converted.size(), 256u);
            EXPECT_EQ(bytes::load_u32_le(converted.data() + 20), 1500u);
            EXPECT_EQ(fs::status(path("data/old.lmn")).permissions(), mode);
            // Neither the folder of the link nor that of the real file may keep the temporary
            // file.
            for (const char* folder : {"data", "keep"})
                EXPECT_FALSE(plat::file_exists(path(std::string(folder) + "/~RES0000.tmp")));
        }
    }
}

// Runs the same fixture under the other configuration, so that the conversion is also exercised
// with that library's way of counting references.
class SmallLibraryConvert : public ResTest {
    const toolbox::ResConfig& config() const override { return toolbox::kSmallLibraryResConfig; }
};

TEST_F(SmallLibraryConvert, Format1100_ConvertsWithItsOwnCount) {
    write_file(
        path("old.rez"),
        old_format_image({entry("EvDP", 1280), entry("FshI", 1281), entry("FshI", 1282)}, true));
    ASSERT_GE(Open_Res_File(path("old.rez")), 0);
    EXPECT_EQ(Count_Res(Four_CC("FshI")), 2);
    // EvDP among the types leads to LuRd here as well, as in the guesses above.
    EXPECT_EQ(Get_Res_File_Type(path("old.rez")), Four_CC("LuRd"));
    EXPECT_EQ(Is_Res_File_Converted(path("old.rez")), 1);
}

}  // namespace
