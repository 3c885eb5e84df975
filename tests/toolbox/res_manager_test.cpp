// The resource-file manager: layout of new files, opening, searching, editing and write-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "res_fixture.h"
#include "toolbox/context.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_map.h"

using toolbox::Add_Res;
using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::Count_Res;
using toolbox::Create_Res_File;
using toolbox::Detach_Res;
using toolbox::Dispose_Handle;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Handle_Size;
using toolbox::Get_Named_Res;
using toolbox::Get_Res;
using toolbox::Get_Res_By_Index;
using toolbox::Get_Res_Data_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_File_Type;
using toolbox::Get_Res_Home_File;
using toolbox::Get_Res_Info;
using toolbox::Get_Res_String;
using toolbox::Get_Str_Res;
using toolbox::Get_Unique_Res_Id;
using toolbox::Handle_Id;
using toolbox::Is_Picture_Res_Type;
using toolbox::Is_Res_File_Converted;
using toolbox::kAddResFailed;
using toolbox::kDskFulErr;
using toolbox::kDupFNErr;
using toolbox::kResAttrErr;
using toolbox::kResFNotFound;
using toolbox::kResNotFound;
using toolbox::kRmvResFailed;
using toolbox::Mark_And_Write_Res;
using toolbox::Mark_Res_Changed;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Remove_Res;
using toolbox::RES_ATTR_CHANGED;
using toolbox::RES_ATTR_PRELOAD;
using toolbox::Res_Type;
using toolbox::Set_Handle_Size;
using toolbox::Set_Res_Changed;
using toolbox::Set_Res_Compaction;
using toolbox::Set_Res_File_Converted;
using toolbox::Set_Res_Write_Mode;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;
using toolbox::Write_Res;

namespace {

using namespace restest;
constexpr Res_Type kData = Four_CC("FshI");
constexpr Res_Type kOther = Four_CC("Watr");

using ResManager = ResTest;

TEST_F(ResManager, NewFile_IsTheExact286Bytes) {
    Create_Res_File(path("a.rez"));
    ASSERT_EQ(Get_Res_Error(), 0);
    Bytes expected(286, 0);
    const u32 header[] = {256, 256, 0, 30};
    for (int i = 0; i < 4; ++i) {
        bytes::store_u32_le(expected.data() + 4 * i, header[i]);
        bytes::store_u32_le(expected.data() + 256 + 4 * i, header[i]);
    }
    std::memcpy(expected.data() + 16, "XXXX", 4);  // 'XXXX' little-endian reads the same
    bytes::store_u32_le(expected.data() + 20, 1500);
    bytes::store_u16_le(expected.data() + 24, 1);
    bytes::store_u16_le(expected.data() + 26, 2);
    bytes::store_u16_le(expected.data() + 28, 1);
    bytes::store_u16_le(expected.data() + 256 + 24, 30);
    bytes::store_u16_le(expected.data() + 256 + 26, 30);
    bytes::store_i16_le(expected.data() + 256 + 28, -1);
    EXPECT_EQ(read_file(path("a.rez")), expected);

    Create_Res_File(path("a.rez"));
    EXPECT_EQ(Get_Res_Error(), kDupFNErr);
}

TEST_F(ResManager, TypeCodes_AreStoredInReversedCharacterOrder) {
    fresh("a.rez");
    add(Four_CC("FshH"), 400, {1, 2, 3});
    ASSERT_EQ(Update_Res_File(Get_Cur_Res_File()), 1);
    const Bytes file = read_file(path("a.rez"));
    const u32 map_off = bytes::load_u32_le(file.data() + 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + map_off + 30), 4), "HhsF");
    // The record: length word then data, at 256.
    EXPECT_EQ(bytes::load_u32_le(file.data() + 256), 3u);
    EXPECT_EQ(file[260], 1);
    EXPECT_EQ(map_off, 256u + 7u);
}

TEST_F(ResManager, OpenTwice_ByAnotherPath_ReturnsFirstNumberAndKeepsCurrent) {
    const i16 a = fresh("a.rez");
    const i16 b = fresh("b.rez");
    EXPECT_EQ(Get_Cur_Res_File(), b);
    EXPECT_EQ(Open_Res_File(dir_ + "/./a.rez"), a);
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(Get_Cur_Res_File(), b);
    // By the same path, after a failed opening: the number, and the failure is not told again.
    EXPECT_EQ(Open_Res_File(dir_ + "/none.rez"), -1);
    EXPECT_EQ(Open_Res_File(dir_ + "/a.rez"), a);
    EXPECT_EQ(Open_Res_File(dir_ + "/b.rez"), b);
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(Get_Cur_Res_File(), b);
}

TEST_F(ResManager, ClosingTheLastOpened_GivesItsNumberToTheNext) {
    fresh("a.rez");
    const i16 b = fresh("b.rez");
    Close_Res_File(b);
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(fresh("c.rez"), b);
}

TEST_F(ResManager, OpenFailures_AreRefusedWith193) {
    const i16 open = fresh("open.rez");  // never taken for a path that leads nowhere
    EXPECT_EQ(toolbox::Get_Res_File_Path(open), path("open.rez"));
    EXPECT_EQ(toolbox::Get_Res_File_Path(42), "");
    EXPECT_EQ(Open_Res_File(path("missing.rez")), -1);
    EXPECT_EQ(Get_Res_Error(), kResFNotFound);
    write_file(path("junk.rez"), Bytes(300, 7));
    EXPECT_EQ(Open_Res_File(path("junk.rez")), -1);
    EXPECT_EQ(Get_Res_Error(), kResFNotFound);
    EXPECT_EQ(Open_Res_File(std::string(300, 'a')), -1);
    Close_Res_File(42);
    EXPECT_EQ(Get_Res_Error(), kResFNotFound);
    EXPECT_EQ(Update_Res_File(42), 0);
    EXPECT_EQ(Get_Res_Error(), kResFNotFound);
}

// A map whose fields point outside their places is refused at opening, each shape of damage on
// its own; the intact file opens. The map: type entries at 30 and 38, kData's two unnamed
// references from 46, kOther's one reference (named "ab") from 70, the name list from 82.
TEST_F(ResManager, DamagedMaps_AreRefusedAtOpening) {
    namespace rm = toolbox::resmap;
    const i16 f = fresh("intact.rez");
    add(kData, 200, {1});
    add(kData, 201, {2});
    add(kOther, 300, {3}, "ab");
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    const Bytes intact = read_file(path("intact.rez"));
    const u32 map_off = bytes::load_u32_le(intact.data() + 4);
    const rm::Map map(intact.begin() + map_off, intact.end());
    ASSERT_EQ(map.size(), 85u);
    ASSERT_EQ(rm::name_list_offset(map), 82);
    ASSERT_EQ(rm::entry_type(map, 38), kOther);
    ASSERT_EQ(rm::ref_pos(map, 30, 0), 46u);
    ASSERT_EQ(rm::ref_pos(map, 38, 0), 70u);
    struct Case {
        const char* shape;
        size_t at;  // in the map
        u16 value;
    } cases[] = {
        {"intact", 26, 82},
        // kOther's list (70..82) runs 6 bytes into a name list moved to 76.
        {"a reference list runs past the name list", 26, 76},
        {"the type list not at 30", 24, 38},
        {"two types' lists overlap", 38 + 6, 46 - 30},
        {"a name past the map's end", 70 + 2, 5},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Bytes file = intact;
        bytes::store_u16_le(file.data() + map_off + c.at, c.value);
        const std::string name = "map" + std::to_string(++made) + ".rez";
        write_file(path(name), file);
        const i16 opened = Open_Res_File(path(name));
        const i16 error = Get_Res_Error();
        if (std::string_view(c.shape) == "intact") {
            EXPECT_GE(opened, 0);
        } else {
            EXPECT_EQ(opened, -1);
            EXPECT_EQ(error, kResFNotFound);
        }
        if (opened >= 0) Close_Res_File(opened);
    }
}

TEST_F(ResManager, SearchOrder_GetResSeesOlderFilesOnly_IndexSeesAllNewestFirst) {
    const i16 a = fresh("a.rez");
    add(kData, 1000, {1});
    const i16 b = fresh("b.rez");
    add(kData, 1001, {2});
    Use_Res_File(a);
    EXPECT_EQ(Get_Res(kData, 1001), nullptr);
    EXPECT_EQ(Get_Res_Error(), kResNotFound);
    EXPECT_NE(Get_Res(kData, 1000), nullptr);
    EXPECT_EQ(Count_Res(kData), 2);
    EXPECT_EQ(Count_Cur_File_Res(kData), 1);
    EXPECT_EQ(data_of(Get_Res_By_Index(kData, 1)), Bytes{2});  // newest file first
    EXPECT_EQ(data_of(Get_Res_By_Index(kData, 2)), Bytes{1});
    EXPECT_EQ(Get_Res_By_Index(kData, 0), nullptr);
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(Get_Res_By_Index(kData, 3), nullptr);
    EXPECT_EQ(Get_Res_Error(), kResNotFound);
    Use_Res_File(b);
    EXPECT_NE(Get_Res(kData, 1000), nullptr);
    EXPECT_EQ(Get_Cur_File_Res(kData, 1000), nullptr);
    Use_Res_File(99);
    EXPECT_EQ(Get_Res(kData, 1000), nullptr);
    EXPECT_EQ(Get_Res_Error(), kResNotFound);
}

TEST_F(ResManager, UniqueId_SkipsIdsHeldInAnyFile) {
    fresh("a.rez");
    add(kData, 1280, {1});
    fresh("b.rez");
    add(kData, 1281, {1});
    EXPECT_EQ(Get_Unique_Res_Id(kData), 1282);
    EXPECT_EQ(Get_Unique_Res_Id(kOther), 1280);
}

TEST_F(ResManager, NamesInfoAndHomeFile) {
    const i16 a = fresh("a.rez");
    Mem_Handle h = add(kData, 130, {9}, "Nemo");
    add(kData, 131, {8}, "nemo");
    EXPECT_EQ(Get_Named_Res(kData, PStr("Nemo")), h);
    EXPECT_EQ(data_of(Get_Named_Res(kData, PStr("nemo"))), Bytes{8});
    EXPECT_EQ(Get_Named_Res(kData, PStr("NEMO")), nullptr);
    u16 id = 0;
    Res_Type type = 0;
    u8 name[256] = {};
    Get_Res_Info(h, &id, &type, name);
    EXPECT_EQ(id, 130);
    EXPECT_EQ(type, kData);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Nemo");
    EXPECT_EQ(Get_Res_Home_File(h), a);
    Mem_Handle stranger = New_Handle(4);
    EXPECT_EQ(Get_Res_Home_File(stranger), -1);
    EXPECT_EQ(Get_Res_Error(), kResNotFound);
    Get_Res_Info(nullptr, &id, &type, name);
    EXPECT_EQ(Get_Res_Error(), kResNotFound);
}

TEST_F(ResManager, AddRes_RefusesNullForeignAndNoCurrentFile) {
    Mem_Handle h = handle_of({1});
    Add_Res(h, kData, 200, PStr(""));
    EXPECT_EQ(Get_Res_Error(), kAddResFailed);  // no file is current
    fresh("a.rez");
    Add_Res(nullptr, kData, 200, PStr(""));
    EXPECT_EQ(Get_Res_Error(), kAddResFailed);
    Add_Res(h, kData, 200, PStr(""));
    EXPECT_EQ(Get_Res_Error(), 0);
    Add_Res(h, kData, 201, PStr(""));
    EXPECT_EQ(Get_Res_Error(), kAddResFailed);  // already a resource
    plat::FileFaults full;
    full.free_space = 100;
    plat::set_file_faults(full);
    Add_Res(handle_of({1}), kData, 202, PStr(""));
    EXPECT_EQ(Get_Res_Error(), kDskFulErr);
    Set_Res_Changed(h);
    EXPECT_EQ(Get_Res_Error(), kAddResFailed);
}

TEST_F(ResManager, ChangedResource_IsNotReleasedNorDetached) {
    const i16 f = fresh("a.rez");
    Mem_Handle h = add(kData, 200, {1, 2});
    Release_Res(h);
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(Get_Res(kData, 200), h);  // still loaded
    Detach_Res(h);
    EXPECT_EQ(Get_Res_Error(), kResAttrErr);
    ASSERT_EQ(Update_Res_File(f), 1);
    Detach_Res(h);
    EXPECT_EQ(Get_Res_Error(), 0);
    Mem_Handle again = Get_Res(kData, 200);
    EXPECT_NE(again, h);
    EXPECT_EQ(data_of(again), (Bytes{1, 2}));
    Release_Res(again);
    EXPECT_EQ(Get_Res_Error(), 0);
    Release_Res(again);
    EXPECT_EQ(Get_Res_Error(), kResNotFound);
    Dispose_Handle(h);
}

TEST_F(ResManager, UpdateWithAChange_RewritesThroughTheTemporaryFileAndResetsWasted) {
    const i16 f = fresh("a.rez");
    add(kData, 200, Bytes(50, 1));
    ASSERT_EQ(Update_Res_File(f), 1);
    set_wasted(path("a.rez"), 10);
    Mem_Handle h = Get_Res(kData, 200);
    Set_Res_Changed(h);
    ASSERT_EQ(Update_Res_File(f), 1);
    EXPECT_EQ(wasted_of(path("a.rez")), 0);
    EXPECT_FALSE(temporaries_in(dir_));
}

// A file under the name a write-back of another program would use (a leftover, or a link to
// another file) is never written through nor taken away; the new file holds its own bytes only.
TEST_F(ResManager, OthersTemporaryFile_IsLeftAloneAndNothingIsWrittenThroughIt) {
    const std::string temp = path("~LM12345.tmp");
    const std::string other = path("other.bin");
    const Bytes other_bytes(5000, 0x5A);
    i16 f = fresh("a.rez");
    add(kData, 200, Bytes(50, 0));
    ASSERT_EQ(Update_Res_File(f), 1);
    struct Case {
        const char* what;
        bool link;
    };
    u8 value = 0;
    for (const Case& c : {Case{"a leftover file longer than the new one", false},
                          Case{"a link to another file", true}}) {
        SCOPED_TRACE(c.what);
        write_file(other, other_bytes);
        std::filesystem::remove(temp);
        if (c.link) {
            std::filesystem::create_symlink(other, temp);
        } else {
            write_file(temp, Bytes(70000, 0xEE));
        }
        Mem_Handle h = Get_Res(kData, 200);
        std::fill(*h, *h + Get_Handle_Size(h), ++value);
        Set_Res_Changed(h);
        ASSERT_EQ(Update_Res_File(f), 1);
        EXPECT_EQ(read_file(other), other_bytes);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
        const Bytes file = read_file(path("a.rez"));
        ASSERT_GE(file.size(), 16u);
        EXPECT_EQ(bytes::load_u32_le(file.data() + 4) + bytes::load_u32_le(file.data() + 12),
                  file.size());
        Close_Res_File(f);
        f = Open_Res_File(path("a.rez"));
        EXPECT_EQ(data_of(Get_Res(kData, 200)), Bytes(50, value));
    }
}

// Nothing stored is ever overwritten: each write appends the record and the map after the end,
// and the wasted-bytes count grows by the map and the record they replace.
TEST_F(ResManager, WriteRes_AppendsRecordAndMap_CountingWhatTheyReplace) {
    const i16 f = fresh("a.rez");
    Mem_Handle h = add(kData, 200, Bytes(100, 1));
    constexpr i32 kEmptyMap = 30;
    constexpr i32 kMap = 30 + 8 + 12;  // one type, one reference without a name
    struct Step {
        u32 size;
        u8 value;
        i32 wasted;  // after the write
    } steps[] = {
        {100, 1, kEmptyMap},                             // new: only the empty map is replaced
        {150, 2, kEmptyMap + 104 + kMap},                // grown
        {40, 3, kEmptyMap + 104 + kMap + 154 + kMap},    // shrunk
        {40, 4, kEmptyMap + 104 + 154 + 44 + 3 * kMap},  // the same length
    };
    size_t size = read_file(path("a.rez")).size();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.size);
        ASSERT_EQ(Set_Handle_Size(h, step.size), 0);
        std::memset(*h, step.value, step.size);
        Set_Res_Changed(h);
        Write_Res(h);
        ASSERT_EQ(Get_Res_Error(), 0);
        EXPECT_EQ(wasted_of(path("a.rez")), step.wasted);
        const size_t now = read_file(path("a.rez")).size();
        EXPECT_EQ(now, size + 4 + step.size + kMap);
        size = now;
    }
    Write_Res(h);  // unchanged: nothing written
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(read_file(path("a.rez")).size(), size);
    Close_Res_File(f);
    Open_Res_File(path("a.rez"));
    EXPECT_EQ(data_of(Get_Res(kData, 200)), Bytes(40, 4));
}

TEST_F(ResManager, WriteRes_OfAnAddedResource_NeverOverwritesAnotherRecord) {
    const i16 f = fresh("a.rez");
    add(kData, 200, Bytes(100, 7));
    ASSERT_EQ(Update_Res_File(f), 1);
    Mem_Handle pending = add(kData, 201, Bytes(10, 1));  // listed with offset 0 until written
    Mem_Handle other = add(kData, 202, Bytes(10, 2));
    Write_Res(other);  // writes the map, 201 still at offset 0
    Write_Res(pending);
    Close_Res_File(f);
    Open_Res_File(path("a.rez"));
    EXPECT_EQ(data_of(Get_Res(kData, 200)), Bytes(100, 7));
    EXPECT_EQ(data_of(Get_Res(kData, 201)), Bytes(10, 1));
}

TEST_F(ResManager, RemoveThenUpdate_AppendsTheShorterMapAndKeepsTheData) {
    const i16 f = fresh("a.rez");
    add(kData, 200, Bytes(30, 1), "first");
    add(kOther, 300, Bytes(20, 2));
    ASSERT_EQ(Update_Res_File(f), 1);
    const Bytes before = read_file(path("a.rez"));
    Mem_Handle h = Get_Res(kOther, 300);
    Remove_Res(h);
    ASSERT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(read_file(path("a.rez")), before);  // nothing written until the map is
    Dispose_Handle(h);
    ASSERT_EQ(Update_Res_File(f), 1);
    const Bytes after = read_file(path("a.rez"));
    // The old file stays as it was, the shorter map follows it and the header names that; the
    // removed data and the old map are counted wasted.
    EXPECT_TRUE(std::equal(before.begin() + 256, before.end(), after.begin() + 256));
    EXPECT_EQ(bytes::load_u32_le(after.data() + 4), before.size());
    EXPECT_EQ(bytes::load_u32_le(after.data() + 4) + bytes::load_u32_le(after.data() + 12),
              after.size());
    EXPECT_EQ(wasted_of(path("a.rez")), 20 + bytes::load_i32_le(before.data() + 12));
    Remove_Res(h);
    EXPECT_EQ(Get_Res_Error(), kRmvResFailed);
}

// An empty resource is a record of its length word alone; as the last record it ends exactly
// where the data area does, packed by a rewrite or appended by a write.
TEST_F(ResManager, EmptyResource_IsReadBackWhereverItsRecordLies) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "empty record last" : "empty record first");
        std::filesystem::remove(path("e.rez"));
        const i16 f = fresh("e.rez");
        if (!last) add(kData, 200, Bytes{});
        add(kData, 201, Bytes(5, 1));
        Mem_Handle empty = last ? add(kData, 202, Bytes{}) : nullptr;
        ASSERT_EQ(Update_Res_File(f), 1);
        auto now = stored("e.rez");
        ASSERT_TRUE(now);
        EXPECT_EQ(now->size(), 2u);
        EXPECT_EQ(now->at({kData, 201}), Bytes(5, 1));
        EXPECT_EQ(now->at({kData, last ? u16{202} : u16{200}}), Bytes{});
        toolbox::Init_Res_Manager();
        if (!last) continue;
        // Appended after the map by a write of its own.
        ASSERT_GE(Open_Res_File(path("e.rez")), 0);
        empty = Get_Res(kData, 202);
        ASSERT_NE(empty, nullptr);
        toolbox::Set_Handle_Size(empty, 3);
        Set_Res_Changed(empty);
        Write_Res(empty);
        ASSERT_EQ(Get_Res_Error(), 0);
        toolbox::Set_Handle_Size(empty, 0);
        Set_Res_Changed(empty);
        Write_Res(empty);
        ASSERT_EQ(Get_Res_Error(), 0);
        now = stored("e.rez");
        ASSERT_TRUE(now);
        EXPECT_EQ(now->at({kData, 202}), Bytes{});
        // Written in a change, its handle released, and read again before the commit: the
        // record's length word is the last thing in the file.
        const i16 again = Open_Res_File(path("e.rez"));
        ASSERT_GE(again, 0);
        {
            toolbox::ResTransaction change(again);
            Write_Res(add(kData, 203, Bytes{}));
            ASSERT_EQ(Get_Res_Error(), 0);
            Release_Res(Get_Res(kData, 203));
            Mem_Handle read_back = Get_Res(kData, 203);
            ASSERT_NE(read_back, nullptr);
            EXPECT_EQ(Get_Handle_Size(read_back), 0);
            ASSERT_TRUE(change.commit());
        }
        now = stored("e.rez");
        ASSERT_TRUE(now);
        EXPECT_EQ(now->at({kData, 203}), Bytes{});
    }
}

TEST_F(ResManager, Compaction_DueFromWastedAbove350000_OrFileBelowFiveTimesWasted) {
    // `removed`: the size of a resource removed just before the write-back; the removal counts as
    // wasted already (only compacting rows have one: otherwise the count also grows by the map).
    struct Case {
        i32 wasted;
        u32 file_size;
        bool compacted;
        u32 removed = 0;
    } cases[] = {{350000, 1750000, false},  {350001, 1750000, true}, {0, 1000, false},
                 {100, 499, true},          {100, 500, false},       {-1, 1000, true},
                 {200, 1000, false},        {200, 1000, true, 10},   {-1, 1000, true, 10},
                 {350000, 1750000, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wasted " << c.wasted << " size " << c.file_size
                                        << " removed " << c.removed);
        std::filesystem::remove(path("c.rez"));
        const i16 f = fresh("c.rez");
        const u32 second = c.removed > 0 ? 4 + c.removed + 12 : 0;
        add(kData, 200, Bytes(c.file_size - 286 - 4 - 8 - 12 - second, 1));
        Mem_Handle removed = c.removed > 0 ? add(kData, 201, Bytes(c.removed, 2)) : nullptr;
        ASSERT_EQ(Update_Res_File(f), 1);
        ASSERT_EQ(read_file(path("c.rez")).size(), c.file_size);
        set_wasted(path("c.rez"), c.wasted);
        if (removed != nullptr) Remove_Res(removed);
        ASSERT_EQ(Update_Res_File(f), 1);
        EXPECT_EQ(wasted_of(path("c.rez")), c.compacted ? 0 : c.wasted);
        Close_Res_File(f);
    }
}

TEST_F(ResManager, CompactingAFileWithoutTypes_WritesItsEmptyMapInPlace) {
    const i16 f = fresh("a.rez");
    Set_Res_Compaction(3);
    EXPECT_EQ(Update_Res_File(f), 1);
    EXPECT_EQ(read_file(path("a.rez")).size(), 286u);
    // Removing the last resource reaches the disk even when a compaction is due.
    Mem_Handle h = add(kData, 200, Bytes(10, 1));
    ASSERT_EQ(Update_Res_File(f), 1);
    Remove_Res(h);
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    Open_Res_File(path("a.rez"));
    EXPECT_EQ(Count_Res(kData), 0);
}

TEST_F(ResManager, WriteMode_OnlyCompactionRequestsForceARewrite) {
    const i16 f = fresh("a.rez");
    add(kData, 200, Bytes(10, 1));
    ASSERT_EQ(Update_Res_File(f), 1);
    set_wasted(path("a.rez"), 1);  // not due: 311 / 1 >= 5
    Set_Res_Compaction(3);
    Set_Res_Write_Mode(0);
    ASSERT_EQ(Update_Res_File(f), 1);
    EXPECT_EQ(wasted_of(path("a.rez")), 1);
    Set_Res_Compaction(3);
    ASSERT_EQ(Update_Res_File(f), 1);
    EXPECT_EQ(wasted_of(path("a.rez")), 0);
    set_wasted(path("a.rez"), 1);
    ASSERT_EQ(Update_Res_File(f), 1);  // the request was used up
    EXPECT_EQ(wasted_of(path("a.rez")), 1);
}

TEST_F(ResManager, ResString_IndexZeroAndOneGiveTheFirst_OutOfRangeGivesEmpty) {
    fresh("a.rez");
    Bytes list = {2, 0, 3, 'o', 'n', 'e', 3, 't', 'w', 'o'};
    add(Four_CC("STR#"), 6100, list);
    u8 out[257];
    struct Case {
        i16 index;
        std::string text;
    } cases[] = {{0, "one"}, {1, "one"}, {2, "two"}, {3, ""}, {-1, ""}};
    for (const Case& c : cases) {
        Get_Res_String(out, 6100, c.index);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), c.text) << c.index;
        EXPECT_EQ(out[out[0] + 1], 0);
    }
    Get_Res_String(out, 6101, 1);
    EXPECT_EQ(out[0], 0);
    // A list whose count promises more than it holds stops at its end.
    add(Four_CC("STR#"), 6102, {5, 0, 3, 'a'});
    Get_Res_String(out, 6102, 1);
    EXPECT_EQ(out[0], 0);
}

TEST_F(ResManager, Preload_IsLoadedOnOpenAndTheChangedMarkIsNotKept) {
    const i16 f = fresh("a.rez");
    add(kData, 200, {5});
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    // Set the preload and changed bits of the stored reference by hand.
    Bytes file = read_file(path("a.rez"));
    const u32 map_off = bytes::load_u32_le(file.data() + 4);
    file[map_off + 30 + 8 + 7] = RES_ATTR_PRELOAD | RES_ATTR_CHANGED;
    write_file(path("a.rez"), file);
    Open_Res_File(path("a.rez"));
    EXPECT_EQ(toolbox::context().res.chain.back()->map[30 + 8 + 7], RES_ATTR_PRELOAD);
    EXPECT_NE(toolbox::resmap::ref_slot(toolbox::context().res.chain.back()->map, 30 + 8), 0u);
}

TEST_F(ResManager, DisposedByItsHolder_ReloadsInsteadOfUsingAStaleHandle) {
    fresh("a.rez");
    Mem_Handle h = add(kData, 200, {1});
    Write_Res(h);
    Dispose_Handle(h);  // wrongly, but the map names it only by id
    EXPECT_EQ(data_of(Get_Res(kData, 200)), Bytes{1});
}

TEST_F(ResManager, BuildingTheSameFileTwice_GivesTheSameBytesWithEveryHandleSlotZero) {
    // Each build holds its resources in new handles with new ids; none of them reaches the file.
    auto build = [&](const std::string& name) {
        const i16 f = fresh(name);
        add(kData, 200, Bytes(30, 1), "first");
        Write_Res(add(kData, 201, Bytes(10, 2)));  // the single-resource write
        add(kOther, 300, Bytes(20, 3));
        EXPECT_EQ(Update_Res_File(f), 1);  // the full rewrite
        Close_Res_File(f);
        return read_file(path(name));
    };
    const Bytes first = build("a.rez");
    const Bytes second = build("b.rez");
    EXPECT_EQ(first, second);

    const u32 map_off = bytes::load_u32_le(first.data() + 4);
    const toolbox::resmap::Map map(first.begin() + map_off, first.end());
    ASSERT_TRUE(toolbox::resmap::validate(map));
    int refs = 0;
    for (int t = 0; t < toolbox::resmap::type_count(map); ++t) {
        const size_t te = toolbox::resmap::type_pos(t);
        for (int j = 0; j < toolbox::resmap::ref_count(map, te); ++j, ++refs)
            EXPECT_EQ(toolbox::resmap::ref_slot(map, toolbox::resmap::ref_pos(map, te, j)), 0u);
    }
    EXPECT_EQ(refs, 3);
}

TEST_F(ResManager, StoredHandleSlot_IsIgnoredOnOpen) {
    const i16 f = fresh("a.rez");
    add(kData, 200, {5});
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    // A slot naming a live handle of this process must not stand in for the stored data.
    Mem_Handle live = handle_of({9, 9});
    Bytes file = read_file(path("a.rez"));
    const u32 map_off = bytes::load_u32_le(file.data() + 4);
    bytes::store_u32_le(file.data() + map_off + 30 + 8 + 8, Handle_Id(live));
    write_file(path("a.rez"), file);
    Open_Res_File(path("a.rez"));
    Mem_Handle got = Get_Res(kData, 200);
    EXPECT_NE(got, live);
    EXPECT_EQ(data_of(got), Bytes{5});
    Dispose_Handle(live);
}

// A file may list an id twice within a type, or a type twice: the first id of the first entry of
// the type is the one found, through every edit of the map, and ids held only in a second entry of
// a type are never found.
TEST_F(ResManager, DuplicateTypesAndIds_TheFirstIsFoundThroughEveryEdit) {
    namespace rm = toolbox::resmap;
    const i16 f = fresh("dup.rez");
    add(kData, 1280, {0xA0});
    add(kData, 1281, {0xA1});
    add(kData, 1282, {0xA2});
    add(kOther, 1280, {0xB0});
    add(kOther, 1283, {0xB3});
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    // On disk: kData's third reference becomes a second 1280, and kOther's entry a second kData.
    Bytes file = read_file(path("dup.rez"));
    const u32 map_off = bytes::load_u32_le(file.data() + 4);
    rm::Map map(file.begin() + map_off, file.end());
    bytes::store_u16_le(map.data() + rm::ref_pos(map, *rm::find_type(map, kData), 2), 1280);
    bytes::store_u32_le(map.data() + *rm::find_type(map, kOther), kData);
    std::copy(map.begin(), map.end(), file.begin() + map_off);
    write_file(path("dup.rez"), file);
    ASSERT_GE(Open_Res_File(path("dup.rez")), 0);

    auto remove = [](u16 id) {
        Mem_Handle h = Get_Res(kData, id);
        Remove_Res(h);
        ASSERT_EQ(Get_Res_Error(), 0);
        Dispose_Handle(h);
    };
    const Bytes no;  // not found
    const struct {
        const char* edit;
        std::function<void()> run;
        Bytes found[4];  // ids 1280 to 1283
        i16 unique_id;
    } steps[] = {
        {"opened", [] {}, {{0xA0}, {0xA1}, no, no}, 1282},
        {"first 1280 removed", [&] { remove(1280); }, {{0xA2}, {0xA1}, no, no}, 1282},
        {"1280 replaced", [&] { add(kData, 1280, {0xC0}); }, {{0xC0}, {0xA1}, no, no}, 1282},
        {"1282 added", [&] { add(kData, 1282, {0xD0}); }, {{0xC0}, {0xA1}, {0xD0}, no}, 1283},
        {"1281 removed", [&] { remove(1281); }, {{0xC0}, no, {0xD0}, no}, 1281},
        {"first entry emptied",
         [&] {
             remove(1280);
             remove(1282);
         },
         {{0xB0}, no, no, {0xB3}},
         1281},
        {"1281 added to the entry left",
         [&] { add(kData, 1281, {0xE0}); },
         {{0xB0}, {0xE0}, no, {0xB3}},
         1282},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        step.run();
        for (u16 i = 0; i < 4; ++i)
            EXPECT_EQ(data_of(Get_Res(kData, static_cast<u16>(1280 + i))), step.found[i]) << i;
        EXPECT_EQ(Get_Unique_Res_Id(kData), step.unique_id);
    }
}

// A file listing an id twice keeps each reference's own record through every write: the rewrite
// copies an unchanged reference from the record it names, and a write in place neither lands on
// the other's record nor points one reference at the other's.
TEST_F(ResManager, DuplicateIds_EachReferenceKeepsItsOwnRecordThroughWrites) {
    namespace rm = toolbox::resmap;
    const i16 f = fresh("dup.rez");
    add(kData, 1280, {0xA0, 0xA0});
    add(kData, 1281, {0xB0, 0xB0});
    add(kData, 1282, {0xC0, 0xC0});
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    // On disk the second reference becomes a second 1280, which Get_Res never finds.
    Bytes image = read_file(path("dup.rez"));
    const u32 map_off = bytes::load_u32_le(image.data() + 4);
    rm::Map map(image.begin() + map_off, image.end());
    bytes::store_u16_le(map.data() + rm::ref_pos(map, *rm::find_type(map, kData), 1), 1280);
    std::copy(map.begin(), map.end(), image.begin() + map_off);

    // Each case gives reference `index` (in list order; 0 none) the bytes `data`, then writes it
    // at once or rewrites the file (with nothing changed: a compaction).
    const struct {
        const char* edit;
        bool rewrite;
        i16 index;
        Bytes data;
        Bytes records[3];
    } cases[] = {
        {"rewrite, another changed", true, 3, {0xC1}, {{0xA0, 0xA0}, {0xB0, 0xB0}, {0xC1}}},
        {"rewrite, the first changed", true, 1, {0xA1}, {{0xA1}, {0xB0, 0xB0}, {0xC0, 0xC0}}},
        {"rewrite, the hidden one changed", true, 2, {0xB1}, {{0xA0, 0xA0}, {0xB1}, {0xC0, 0xC0}}},
        {"compaction", true, 0, {}, {{0xA0, 0xA0}, {0xB0, 0xB0}, {0xC0, 0xC0}}},
        {"another written in place", false, 3, {0xC2}, {{0xA0, 0xA0}, {0xB0, 0xB0}, {0xC2}}},
        {"the hidden one written in place", false, 2, {0xB2}, {{0xA0, 0xA0}, {0xB2}, {0xC0, 0xC0}}},
        {"the hidden one written longer",
         false,
         2,
         {0xB3, 0xB3, 0xB3},
         {{0xA0, 0xA0}, {0xB3, 0xB3, 0xB3}, {0xC0, 0xC0}}},
        {"the first written in place", false, 1, {0xA4}, {{0xA4}, {0xB0, 0xB0}, {0xC0, 0xC0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        write_file(path("dup.rez"), image);
        const i16 n = Open_Res_File(path("dup.rez"));
        ASSERT_GE(n, 0);
        if (c.index > 0) {
            Mem_Handle h = Get_Res_By_Index(kData, c.index);
            ASSERT_NE(h, nullptr);
            ASSERT_EQ(Set_Handle_Size(h, static_cast<u32>(c.data.size())), 0);
            std::memcpy(*h, c.data.data(), c.data.size());
            ASSERT_EQ(c.rewrite ? Mark_Res_Changed(h) : Mark_And_Write_Res(h), 0);
        } else {
            Set_Res_Compaction(3);
        }
        if (c.rewrite) {
            ASSERT_EQ(Update_Res_File(n), 1);
        }
        Close_Res_File(n);
        ASSERT_EQ(Get_Res_Error(), 0);
        ASSERT_EQ(Open_Res_File(path("dup.rez")), n);
        for (i16 i = 0; i < 3; ++i)
            EXPECT_EQ(data_of(Get_Res_By_Index(kData, static_cast<i16>(i + 1))), c.records[i]) << i;
        EXPECT_EQ(data_of(Get_Res(kData, 1280)), c.records[0]);
        Close_Res_File(n);
    }
}

// The file is written anew by someone else while it is open, its records in another order: the
// rewrite finds each unchanged record where the file now stores it, not where it was.
TEST_F(ResManager, RecordsMovedOnDisk_TheRewriteCopiesEachFromWhereItIsStored) {
    const Bytes data[] = {{0xA0}, {0xB0, 0xB0}, {0xC0, 0xC0, 0xC0}};
    const i16 moved = fresh("moved.rez");
    for (u16 i = 3; i-- > 0;) add(kData, static_cast<u16>(1280 + i), data[i]);
    ASSERT_EQ(Update_Res_File(moved), 1);
    Close_Res_File(moved);
    const i16 f = fresh("a.rez");
    for (u16 i = 0; i < 3; ++i) add(kData, static_cast<u16>(1280 + i), data[i]);
    ASSERT_EQ(Update_Res_File(f), 1);

    Mem_Handle first = Get_Res(kData, 1280);
    // Another writer stores the same resources in another order, over the open file's bytes.
    const Bytes moved_bytes = read_file(path("moved.rez"));
    ASSERT_EQ(moved_bytes.size(), read_file(path("a.rez")).size());
    auto file = plat::File::open(path("a.rez"), plat::OpenMode::ReadWrite);
    ASSERT_TRUE(file && file->write_at(0, moved_bytes));
    file.reset();
    (*first)[0] = 0xA1;
    ASSERT_EQ(Mark_Res_Changed(first), 0);
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(data_of(Get_Res(kData, 1280)), Bytes{0xA1});
    EXPECT_EQ(data_of(Get_Res(kData, 1281)), data[1]);
    EXPECT_EQ(data_of(Get_Res(kData, 1282)), data[2]);
}

class SmallLibraryManager : public ResTest {
    const toolbox::ResConfig& config() const override { return toolbox::kSmallLibraryResConfig; }
};

TEST_F(SmallLibraryManager, FoTypes_ArePlainData_OtherPicturesStayPictures) {
    EXPECT_EQ(Is_Picture_Res_Type(Four_CC("FOPC")), 0);
    EXPECT_EQ(Is_Picture_Res_Type(Four_CC("FODP")), 0);
    EXPECT_EQ(Is_Picture_Res_Type(Four_CC("PICT")), 1);
    const i16 f = fresh("a.rez");
    const Bytes bmp = bmp_image(8, 2, 2, 0, [](int x, int y) { return x + y; });
    add(Four_CC("FOPC"), 200, bmp);
    ASSERT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    Open_Res_File(path("a.rez"));
    Mem_Handle h = Get_Res(Four_CC("FOPC"), 200);
    EXPECT_EQ(data_of(h), bmp);
    EXPECT_EQ(Get_Res_Data_Size(Four_CC("FOPC"), h, 0), bmp.size());
    EXPECT_EQ(Get_Str_Res(5), nullptr);
    EXPECT_EQ(Get_Res_Error(), kResNotFound);
}

TEST_F(SmallLibraryManager, FileTypeAndConvertedFlag) {
    fresh("a.rez");
    EXPECT_EQ(Get_Res_File_Type(path("a.rez")), Four_CC("XXXX"));
    EXPECT_EQ(Get_Res_File_Type(path("none.rez")), 0u);
    EXPECT_EQ(Is_Res_File_Converted(path("a.rez")), 0);
    EXPECT_EQ(Set_Res_File_Converted(path("a.rez"), 1), 1);
    EXPECT_EQ(Is_Res_File_Converted(path("a.rez")), 1);
    EXPECT_EQ(Set_Res_File_Converted(path("a.rez"), 5), 1);
    EXPECT_EQ(Is_Res_File_Converted(path("a.rez")), 0);
    EXPECT_EQ(Is_Res_File_Converted(path("none.rez")), 0);
}

}  // namespace
