// The engine's resource access layer: id rules, message codes, copies and removals between files.
#include <gtest/gtest.h>

#include "res_fixture.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"

using toolbox::Add_Res;
using toolbox::Add_Res_To_File;
using toolbox::Copy_Res_By_Id;
using toolbox::Copy_Res_By_Id_As;
using toolbox::Copy_Res_Range_By_Id;
using toolbox::Count_Cur_File_Res;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Handle_Size;
using toolbox::Get_Named_Res;
using toolbox::Get_Res_Home_File;
using toolbox::Get_Res_Id;
using toolbox::kMsgIdTooLow;
using toolbox::kMsgResMissing;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Picture_Data;
using toolbox::Load_Res;
using toolbox::Load_Res_By_Id;
using toolbox::Mark_And_Write_Res;
using toolbox::Mark_Res_Changed;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Res_Id;
using toolbox::Picture_Rec;
using toolbox::Remove_Res_Block_By_Id;
using toolbox::Remove_Res_Block_By_Id_No_Update;
using toolbox::Remove_Res_By_Id;
using toolbox::Remove_Res_By_Id_No_Update;
using toolbox::Remove_Res_Range_By_Id;
using toolbox::Replace_Res_From_File;
using toolbox::Res_Exists;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Touch_LMCh_Res;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

namespace {

using namespace restest;
constexpr Res_Type kData = Four_CC("FshI");

using ResAccess = ResTest;

// The file opened last is the current one, and a plain lookup goes on to files opened earlier,
// while the Cur_File variants stop at the current one. Hence 200, stored in a.rez, is found from
// b.rez by the first kind only.
TEST_F(ResAccess, LoadById_RefusesLowIdsAndReportsMissing) {
    const i16 a = fresh("a.rez");
    add(kData, 200, {1});
    fresh("b.rez");
    // A marker that is no real handle: it shows that a refused id leaves the caller's variable
    // untouched.
    Mem_Handle h = reinterpret_cast<Mem_Handle>(0x1);
    EXPECT_EQ(Load_Res_By_Id(&h, kData, 127), kMsgIdTooLow);
    EXPECT_EQ(h, reinterpret_cast<Mem_Handle>(0x1));
    EXPECT_EQ(Load_Res_By_Id(&h, kData, 300), kMsgResMissing);
    EXPECT_EQ(Load_Res_By_Id(&h, kData, 200), 0);  // found in the older file
    EXPECT_EQ(Load_Cur_File_Res_By_Id(&h, kData, 200), kMsgResMissing);
    EXPECT_EQ(Res_Exists(200, kData), 1);
    EXPECT_EQ(Res_Exists_In_Cur_File(200, kData), 0);
    EXPECT_EQ(Load_Res(0, nullptr, 1, kData, &h), 0);
    i16 id = 0;
    EXPECT_EQ(Get_Res_Id(&id, h), 0);
    EXPECT_EQ(id, 200);
    EXPECT_EQ(Get_Res_Id(&id, nullptr), 3);
    Use_Res_File(a);
    EXPECT_EQ(Res_Exists_In_Cur_File(200, kData), 1);
    // Mind the opposite senses: the Presence functions return 0 for a resource that is there and a
    // message code otherwise, while the Exists functions return 1 and 0.
    EXPECT_EQ(toolbox::Res_Presence_In_Cur_File(200, kData), 0);
    EXPECT_EQ(toolbox::Res_Presence_In_Cur_File(300, kData), kMsgResMissing);
    EXPECT_EQ(toolbox::Res_Presence(127, kData), kMsgIdTooLow);
    EXPECT_EQ(Res_Exists(300, kData), 0);
    EXPECT_EQ(Touch_LMCh_Res(a), kMsgResMissing);
}

TEST_F(ResAccess, CopyRange_CopiesWhatExistsWithNames) {
    const i16 src = fresh("src.rez");
    add(kData, 1000, {0}, "zero");
    add(kData, 1002, {2});
    add(kData, 1005, {5}, "five");
    const i16 dst = fresh("dst.rez");
    // Both ends are included. The gaps at 1001, 1003 and 1004 are skipped without an error, so
    // three resources arrive and the result is still 0.
    EXPECT_EQ(Copy_Res_Range_By_Id(1000, 1005, kData, src, dst), 0);
    // The copy reads from src, yet dst, current before the call, is current after it.
    EXPECT_EQ(Get_Cur_Res_File(), dst);
    Use_Res_File(dst);
    EXPECT_EQ(Count_Cur_File_Res(kData), 3);
    EXPECT_EQ(data_of(Get_Named_Res(kData, PStr("five"))), Bytes{5});
    // The source keeps its own data.
    Use_Res_File(src);
    EXPECT_EQ(data_of(Get_Cur_File_Res(kData, 1005)), Bytes{5});
}

TEST_F(ResAccess, CopyById_OfAResourceInAnOlderFile_CopiesNothing) {
    fresh("third.rez");
    add(kData, 500, {1});
    const i16 src = fresh("src.rez");
    const i16 dst = fresh("dst.rez");
    // The search from src goes on to third.rez and finds 500 there, but src is not its home, so
    // nothing is copied although the result is 0. A 0 therefore does not prove that a copy was
    // made; only an id found nowhere, like 501, is reported as missing.
    EXPECT_EQ(Copy_Res_By_Id(500, kData, src, dst), 0);
    Use_Res_File(dst);
    EXPECT_EQ(Count_Cur_File_Res(kData), 0);
    EXPECT_EQ(Copy_Res_By_Id(501, kData, src, dst), kMsgResMissing);
}

TEST_F(ResAccess, CopyOfAChangedResource_LeavesTheSourceHandleWithItsMap) {
    const i16 src = fresh("src.rez");
    Mem_Handle h = add(kData, 500, {1, 2, 3});  // changed, not yet written
    const i16 dst = fresh("dst.rez");
    EXPECT_EQ(Copy_Res_By_Id_As(500, 600, kData, src, dst), 0);
    // The copy must be a handle of its own: had the source's handle been moved to dst, its home
    // would have changed and the unwritten bytes would have left src.
    EXPECT_EQ(Get_Res_Home_File(h), src);
    EXPECT_EQ(data_of(h), (Bytes{1, 2, 3}));
    Use_Res_File(dst);
    EXPECT_EQ(data_of(Get_Cur_File_Res(kData, 600)), (Bytes{1, 2, 3}));
}

// A copy onto a full disk is refused with the full disk's code (47), one resource or a range.
TEST_F(ResAccess, CopiesOntoAFullDisk_AreRefused) {
    const i16 src = fresh("src.rez");
    add(kData, 1000, {0}, "zero");
    add(kData, 1001, {1});
    const i16 dst = fresh("dst.rez");
    plat::FileFaults full;
    // No free space, so every write that needs room fails; the faults apply beyond this test's
    // files, hence the clearing at the end.
    full.free_space = 0;
    plat::set_file_faults(full);
    EXPECT_EQ(Copy_Res_By_Id(1000, kData, src, dst), 47);
    EXPECT_EQ(Copy_Res_By_Id_As(1001, 1101, kData, src, dst), 47);
    EXPECT_EQ(Copy_Res_Range_By_Id(1000, 1001, kData, src, dst), 47);
    plat::clear_file_faults();
}

TEST_F(ResAccess, CopyOfAPicture_DuplicatesItsDib) {
    const i16 src = fresh("src.rez");
    // The handle holds a record that points to its dib. Copying just the record's bytes would
    // leave two resources sharing one dib, which the final pointer comparison rules out.
    Mem_Handle pic = New_Handle(sizeof(Picture_Rec));
    ASSERT_EQ(Load_Picture_Data(bmp_image(8, 4, 4, 256, [](int x, int) { return x; }), pic), 0);
    Add_Res(pic, Four_CC("PICT"), 300, PStr("p"));
    const i16 dst = fresh("dst.rez");
    EXPECT_EQ(Copy_Res_By_Id(300, Four_CC("PICT"), src, dst), 0);
    Use_Res_File(dst);
    Mem_Handle copy = Get_Cur_File_Res(Four_CC("PICT"), 300);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(reinterpret_cast<Picture_Rec*>(*copy)->dib,
              reinterpret_cast<Picture_Rec*>(*pic)->dib);
}

TEST_F(ResAccess, AddToFile_FailureDisposesTheCallersHandle_NeverAMapsHandle) {
    const i16 a = fresh("a.rez");
    Mem_Handle held = add(kData, 200, {1});
    // A resource with unsaved changes cannot be detached from its map, so the add fails. The
    // handle is still the map's and must survive, unlike a caller's own handle below.
    EXPECT_EQ(Add_Res_To_File(held, kData, 201, PStr(""), a), 27);  // changed: cannot be detached
    EXPECT_EQ(data_of(held), Bytes{1});                             // still the map's
    Mem_Handle mine = handle_of({2});
    EXPECT_EQ(Add_Res_To_File(mine, kData, 202, PStr(""), 77), 27);  // no such file
    // On failure the caller's handle is already disposed and must not be used or disposed again;
    // on success, as with good below, the file's map holds it.
    EXPECT_EQ(Get_Handle_Size(mine), 0u);                            // disposed
    Mem_Handle good = handle_of({3});
    EXPECT_EQ(Add_Res_To_File(good, kData, 203, PStr(""), a), 0);
    EXPECT_EQ(Get_Res_Home_File(good), a);
}

TEST_F(ResAccess, RemoveBlock_CountZeroMeans32AndStopsAtTheFirstGap) {
    const i16 f = fresh("a.rez");
    // Forty resources, 1000 to 1039. A count of 0 removes 32 of them, 1000 to 1031, which leaves
    // 1032 to 1039: eight.
    for (int id = 1000; id < 1040; ++id) add(kData, static_cast<u16>(id), {1});
    Remove_Res_Block_By_Id(1000, 0, kData, f);
    EXPECT_EQ(Count_Cur_File_Res(kData), 8);
    Remove_Res_Block_By_Id_No_Update(1000, 3, kData, f);  // 1000 is gone: nothing more
    EXPECT_EQ(Count_Cur_File_Res(kData), 8);
    // Unlike the block removal, a range passes over gaps: it starts at the missing 1030, goes on
    // past 1039 and still returns 0.
    EXPECT_EQ(Remove_Res_Range_By_Id(1030, 1050, kData, f), 0);
    EXPECT_EQ(Count_Cur_File_Res(kData), 0);
}

TEST_F(ResAccess, RemoveById_OnlyInTheGivenFile_AndReplaceFromFile) {
    const i16 a = fresh("a.rez");
    add(kData, 200, {1}, "one");
    const i16 b = fresh("b.rez");
    add(kData, 300, {9});
    // The lookup from b finds 200 in a. As b is not its home it stays in a, and the result is 0
    // all the same.
    EXPECT_EQ(Remove_Res_By_Id(200, kData, b), 0);  // lives in a: released only
    Use_Res_File(a);
    EXPECT_EQ(Count_Cur_File_Res(kData), 1);
    // The first three arguments name the source and the last three the resource replaced. 300 in b
    // takes on both the data and the name "one".
    EXPECT_EQ(Replace_Res_From_File(kData, 200, a, kData, 300, b), 0);
    Use_Res_File(b);
    EXPECT_EQ(data_of(Get_Cur_File_Res(kData, 300)), Bytes{1});
    EXPECT_EQ(data_of(Get_Named_Res(kData, PStr("one"))), Bytes{1});
    EXPECT_EQ(Remove_Res_By_Id(300, kData, b), 0);
    EXPECT_EQ(Count_Cur_File_Res(kData), 0);
    EXPECT_EQ(Remove_Res_By_Id_No_Update(300, kData, b), kMsgResMissing);
}

TEST_F(ResAccess, MarkAndWrite_AndNewIds) {
    const i16 f = fresh("a.rez");
    add(Four_CC("LMCh"), 128, {0});
    ASSERT_EQ(Update_Res_File(f), 1);
    EXPECT_EQ(Touch_LMCh_Res(f), 0);
    // With no resource of this type in the open file, the first new id is 1280, well above the
    // lowest id that can be loaded, 128.
    EXPECT_EQ(New_Res_Id(kData), 1280);
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Res_By_Id(&h, Four_CC("LMCh"), 128), 0);
    EXPECT_EQ(Mark_Res_Changed(h), 0);
    plat::FileFaults full;
    full.free_space = 0;
    plat::set_file_faults(full);
    // This call reports a full disk as 27, where the copy functions report 47.
    EXPECT_EQ(Mark_And_Write_Res(h), 27);
}

}  // namespace
