// Failures while writing: the file on disk stays as it was, the manager's state too.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "res_fixture.h"
#include "tests/common/write_faults.h"
#include "toolbox/context.h"
#include "toolbox/res/res_convert.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Create_Res_File;
using toolbox::Detach_Res;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res;
using toolbox::Get_Res_Error;
using toolbox::Handle_From_Id;
using toolbox::Handle_Id;
using toolbox::Init_Res_Manager;
using toolbox::kDskFulErr;
using toolbox::kResAttrErr;
using toolbox::kResFNotFound;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Recognise_Res_Format;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::ResFormat;
using toolbox::ResTransaction;
using toolbox::ResWriteBatch;
using toolbox::Set_Handle_Size;
using toolbox::Set_Res_Changed;
using toolbox::Settle_Res_File;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;
using toolbox::Write_Res;

namespace {

using namespace restest;
constexpr Res_Type kData = Four_CC("FshI");

class ResFaults : public ResTest {
  protected:
    // A file with a few resources written, one of them changed in memory.
    i16 prepared() {
        const i16 f = stocked();
        Mem_Handle h = Get_Res(kData, 202);
        EXPECT_EQ(Set_Handle_Size(h, 500), 0);
        Set_Res_Changed(h);
        return f;
    }
};

TEST_F(ResFaults, RewriteFailingAtAnyWrite_LeavesTheFileByteIdenticalAndTheMapAsItWas) {
    const i16 f = prepared();
    const Bytes original = read_file(path("a.rez"));
    const auto map = toolbox::context().res.chain.back()->map;
    // Count the writes of a successful rewrite first, then fail each of them in turn.
    const i64 writes = [&] {
        Create_Res_File(path("count.rez"));
        const i16 c = Open_Res_File(path("count.rez"));
        for (u16 id = 200; id < 205; ++id) add(kData, id, Bytes(10, 1));
        plat::set_file_faults({});
        Update_Res_File(c);
        const i64 n = plat::file_writes_counted();
        Close_Res_File(c);
        Use_Res_File(f);
        return n;
    }();
    ASSERT_GE(writes, 2);  // at least the data with the map, and the start of the file
    for (plat::FileError error : {plat::FileError::NoSpace, plat::FileError::Io}) {
        for (i64 at = 0; at < writes; ++at) {
            SCOPED_TRACE(testing::Message() << "write " << at);
            plat::FileFaults faults;
            faults.fail_write_at = at;
            faults.write_error = error;
            plat::set_file_faults(faults);
            EXPECT_EQ(Update_Res_File(f), 0);
            EXPECT_EQ(read_file(path("a.rez")), original);
            EXPECT_EQ(toolbox::context().res.chain.back()->map, map);
            EXPECT_FALSE(temporaries_in(dir_));
        }
    }
    for (int which = 0; which < 2; ++which) {
        plat::FileFaults faults;
        (which == 0 ? faults.fail_sync : faults.fail_rename) = true;
        plat::set_file_faults(faults);
        EXPECT_EQ(Update_Res_File(f), 0);
        EXPECT_EQ(read_file(path("a.rez")), original);
    }
    plat::clear_file_faults();
    EXPECT_EQ(Update_Res_File(f), 1);
    Close_Res_File(f);
    Open_Res_File(path("a.rez"));
    EXPECT_EQ(Get_Handle_Size(Get_Res(kData, 202)), 500u);
}

TEST_F(ResFaults, FailedWriteRes_RestoresMarkAndMapAndKeepsTheFileReadable) {
    const i16 f = prepared();
    const Bytes original = read_file(path("a.rez"));
    Mem_Handle h = Get_Res(kData, 202);
    const auto map = toolbox::context().res.chain.back()->map;
    for (i64 at = 0; at < 3; ++at) {  // the record, the map, the header's switch to them
        plat::FileFaults faults;
        faults.fail_write_at = at;
        plat::set_file_faults(faults);
        Write_Res(h);
        EXPECT_EQ(Get_Res_Error(), kDskFulErr) << at;
        EXPECT_EQ(toolbox::context().res.chain.back()->map, map) << at;
        EXPECT_EQ(read_file(path("a.rez")).size() >= original.size(), true);
    }
    plat::clear_file_faults();
    Detach_Res(h);
    EXPECT_EQ(Get_Res_Error(), kResAttrErr);  // still marked changed
    // The file on disk still opens and reads as before (in another manager instance's view).
    Close_Res_Manager();
    Init_Res_Manager();
    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(data_of(Get_Res(kData, 202)), Bytes(302, 202));
    EXPECT_EQ(data_of(Get_Res(kData, 204)), Bytes(304, 204));
    (void)f;
}

TEST_F(ResFaults, CloseWithAFailedWriteBack_Reports34AndStillCloses) {
    const i16 f = prepared();
    const Bytes original = read_file(path("a.rez"));
    plat::FileFaults faults;
    faults.fail_write_at = 0;
    plat::set_file_faults(faults);
    Close_Res_File(f);
    EXPECT_EQ(Get_Res_Error(), kDskFulErr);
    EXPECT_TRUE(toolbox::context().res.chain.empty());
    EXPECT_EQ(read_file(path("a.rez")), original);
}

// Writes gathered by a batch touch the file only at the commit, which replaces it in one step:
// a commit that fails anywhere leaves the file as it was and every gathered write still marked.
TEST_F(ResFaults, WriteBatch_ReachesTheFileOnlyAtItsCommitAndAFailedCommitKeepsTheMarks) {
    const i16 f = prepared();
    ASSERT_EQ(Update_Res_File(f), 1);
    const Bytes original = read_file(path("a.rez"));
    const auto change = [](Mem_Handle h, u8 value) {
        std::fill(*h, *h + Get_Handle_Size(h), value);
        Set_Res_Changed(h);
        Write_Res(h);
        return Get_Res_Error();
    };
    plat::FileFaults failing_rename;
    failing_rename.fail_rename = true;
    plat::FileFaults failing_sync;
    failing_sync.fail_sync = true;
    for (const plat::FileFaults& faults : {failing_rename, failing_sync}) {
        ResWriteBatch batch(f);
        EXPECT_EQ(change(Get_Res(kData, 201), 7), 0);
        EXPECT_EQ(change(Get_Res(kData, 203), 9), 0);
        EXPECT_EQ(read_file(path("a.rez")), original);  // nothing written yet
        plat::set_file_faults(faults);
        EXPECT_FALSE(batch.commit());
        plat::clear_file_faults();
        EXPECT_EQ(read_file(path("a.rez")), original);
        EXPECT_FALSE(temporaries_in(dir_));
        Detach_Res(Get_Res(kData, 203));
        EXPECT_EQ(Get_Res_Error(), kResAttrErr);  // still marked: the next write-back stores it
    }
    {
        ResWriteBatch batch(f);
        EXPECT_EQ(change(Get_Res(kData, 200), 5), 0);
        EXPECT_TRUE(batch.commit());
    }
    { ResWriteBatch given_up(f); }
    // After the commit, and after a batch given up without one, a write goes straight to the file.
    EXPECT_EQ(change(Get_Res(kData, 204), 4), 0);
    Close_Res_Manager();
    Init_Res_Manager();
    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(data_of(Get_Res(kData, 200)), Bytes(300, 5));
    EXPECT_EQ(data_of(Get_Res(kData, 201)), Bytes(301, 7));
    EXPECT_EQ(data_of(Get_Res(kData, 203)), Bytes(303, 9));
    EXPECT_EQ(data_of(Get_Res(kData, 204)), Bytes(304, 4));
}

// A handle released while it waited, marked changed, for the batch is freed once the commit wrote
// it, as an immediate write and release would have freed it; a failed commit keeps it loaded and
// marked, and one taken again before the commit stays with its holder.
TEST_F(ResFaults, WriteBatch_FreesTheHandlesReleasedWhileTheyWaited) {
    const i16 f = prepared();
    ASSERT_EQ(Update_Res_File(f), 1);
    const auto change_and_release = [](u16 id) {
        Mem_Handle h = Get_Res(kData, id);
        (*h)[0] = 42;
        Set_Res_Changed(h);
        Write_Res(h);
        const u32 handle_id = Handle_Id(h);
        Release_Res(h);
        EXPECT_NE(Handle_From_Id(handle_id), nullptr) << "freed before its commit";
        return handle_id;
    };
    struct Commit {
        const char* name;
        bool fails;
        bool in_background;
    };
    for (const Commit& c : {Commit{"failed commit", true, false}, Commit{"commit", false, false},
                            Commit{"commit in the background", false, true}}) {
        SCOPED_TRACE(c.name);
        const bool commit_fails = c.fails;
        ResWriteBatch batch(f);
        const u32 released = change_and_release(200);
        const u32 taken_again = change_and_release(201);
        Mem_Handle holder = Get_Res(kData, 201);
        ASSERT_EQ(Handle_Id(holder), taken_again);
        // Two more, released in the opposite order of their loads.
        Mem_Handle first = Get_Res(kData, 202);
        Mem_Handle second = Get_Res(kData, 203);
        const std::array<u32, 2> released_later = {Handle_Id(first), Handle_Id(second)};
        for (Mem_Handle h : {second, first}) {
            Set_Res_Changed(h);
            Write_Res(h);
            Release_Res(h);
        }
        plat::FileFaults faults;
        faults.fail_sync = commit_fails;
        plat::set_file_faults(faults);
        EXPECT_EQ(c.in_background ? batch.commit_in_background() : batch.commit(), !commit_fails);
        plat::clear_file_faults();
        if (c.in_background) {
            EXPECT_TRUE(Settle_Res_File(f));
        }
        EXPECT_EQ(Handle_From_Id(released) == nullptr, !commit_fails);
        for (u32 id : released_later) EXPECT_EQ(Handle_From_Id(id) == nullptr, !commit_fails);
        EXPECT_EQ(Handle_From_Id(taken_again), holder);
    }
    Close_Res_Manager();
    Init_Res_Manager();
    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(Get_Res(kData, 200)[0][0], 42);
    EXPECT_EQ(Get_Res(kData, 201)[0][0], 42);
}

// The temporary files of write-backs left in the folder of `file`.
int temporaries_beside(const std::string& file) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(file).parent_path())) {
        if (entry.path().filename().string().rfind("~LM12345", 0) == 0) ++count;
    }
    return count;
}

// A commit left to the background: the file at the path keeps its previous bytes until the
// settle renames the synced new file over it, while reads already see the new content; a write
// of the file meanwhile settles it first.
TEST_F(ResFaults, BackgroundCommit_KeepsTheOldFileUntilSettledAndReadsSeeTheNewContent) {
    const i16 f = prepared();
    ASSERT_EQ(Update_Res_File(f), 1);
    const Bytes original = read_file(path("a.rez"));
    auto change = [](u16 id, u8 value) {
        Mem_Handle h = Get_Res(kData, id);
        std::fill(*h, *h + Get_Handle_Size(h), value);
        Set_Res_Changed(h);
        Write_Res(h);
        return h;
    };
    {
        ResWriteBatch batch(f);
        change(201, 7);
        ASSERT_TRUE(batch.commit_in_background());
    }
    EXPECT_EQ(read_file(path("a.rez")), original);
    Release_Res(Get_Res(kData, 201));
    EXPECT_EQ(data_of(Get_Res(kData, 201)), Bytes(301, 7));  // read from the new file
    EXPECT_TRUE(Settle_Res_File(f));
    EXPECT_NE(read_file(path("a.rez")), original);
    EXPECT_EQ(temporaries_beside(path("a.rez")), 0);
    {
        ResWriteBatch batch(f);
        change(202, 8);
        ASSERT_TRUE(batch.commit_in_background());
    }
    change(204, 4);  // written in place, after the pending replacement
    EXPECT_EQ(Get_Res_Error(), 0);
    {
        ResWriteBatch batch(f);
        change(203, 3);
        ASSERT_TRUE(batch.commit_in_background());
    }
    {
        ResTransaction after(f);  // appends to the file the pending replacement makes
        change(200, 2);
        EXPECT_TRUE(after.commit());
    }
    Close_Res_Manager();
    Init_Res_Manager();
    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(data_of(Get_Res(kData, 201)), Bytes(301, 7));
    EXPECT_EQ(data_of(Get_Res(kData, 202)), Bytes(500, 8));
    EXPECT_EQ(data_of(Get_Res(kData, 204)), Bytes(304, 4));
    EXPECT_EQ(data_of(Get_Res(kData, 203)), Bytes(303, 3));
    EXPECT_EQ(data_of(Get_Res(kData, 200)), Bytes(300, 2));
    EXPECT_EQ(temporaries_beside(path("a.rez")), 0);
}

// A background replacement whose sync or rename fails leaves the file at the path as it was and
// nothing lost: reads keep the new content, and the next write-back stores all of it.
TEST_F(ResFaults, FailedBackgroundReplacement_KeepsTheOldFileAndTheNextWriteBackStoresAll) {
    const i16 f = prepared();
    ASSERT_EQ(Update_Res_File(f), 1);
    const Bytes original = read_file(path("a.rez"));
    plat::FileFaults failing_rename;
    failing_rename.fail_rename = true;
    plat::FileFaults failing_sync;
    failing_sync.fail_sync = true;
    u8 value = 10;
    for (const plat::FileFaults& faults : {failing_rename, failing_sync}) {
        ++value;
        {
            ResWriteBatch batch(f);
            Mem_Handle h = Get_Res(kData, 201);
            std::fill(*h, *h + Get_Handle_Size(h), value);
            Set_Res_Changed(h);
            Write_Res(h);
            plat::set_file_faults(faults);
            ASSERT_TRUE(batch.commit_in_background());
        }
        EXPECT_FALSE(Settle_Res_File(f));
        EXPECT_EQ(Get_Res_Error(), kDskFulErr);
        plat::clear_file_faults();
        EXPECT_EQ(read_file(path("a.rez")), original);
        EXPECT_EQ(temporaries_beside(path("a.rez")), 0);
        Release_Res(Get_Res(kData, 201));
        EXPECT_EQ(data_of(Get_Res(kData, 201)), Bytes(301, value));
    }
    // A single write then rewrites the whole file from the content it lacks.
    Mem_Handle h = Get_Res(kData, 203);
    std::fill(*h, *h + Get_Handle_Size(h), u8{3});
    Set_Res_Changed(h);
    Write_Res(h);
    EXPECT_EQ(Get_Res_Error(), 0);
    Close_Res_Manager();
    Init_Res_Manager();
    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(data_of(Get_Res(kData, 201)), Bytes(301, value));
    EXPECT_EQ(Get_Handle_Size(Get_Res(kData, 202)), 500u);
    EXPECT_EQ(data_of(Get_Res(kData, 203)), Bytes(303, 3));
}

// A change begun on a file lacking content (its background replacement failed) first rewrites it
// whole; while that cannot be done, the change's writes are refused, its commit fails, and the
// content the file lacks is still there for the next store.
TEST_F(ResFaults, ChangeOfAFileLackingContent_BeginsWithItsRewrite) {
    const i16 f = prepared();
    ASSERT_EQ(Update_Res_File(f), 1);
    {
        ResWriteBatch batch(f);
        Mem_Handle h = Get_Res(kData, 201);
        std::fill(*h, *h + Get_Handle_Size(h), u8{11});
        Set_Res_Changed(h);
        Write_Res(h);
        plat::FileFaults faults;
        faults.fail_rename = true;
        plat::set_file_faults(faults);
        ASSERT_TRUE(batch.commit_in_background());
    }
    EXPECT_FALSE(Settle_Res_File(f));
    const Bytes original = read_file(path("a.rez"));
    {
        ResTransaction change(f);  // the rename still fails
        Write_Res(add(kData, 300, Bytes(7, 7)));
        EXPECT_EQ(Get_Res_Error(), kDskFulErr);
        EXPECT_FALSE(change.commit());
    }
    plat::clear_file_faults();
    EXPECT_EQ(read_file(path("a.rez")), original);
    {
        ResTransaction change(f);
        Write_Res(add(kData, 301, Bytes(8, 8)));
        EXPECT_EQ(Get_Res_Error(), 0);
        ASSERT_TRUE(change.commit());
    }
    Close_Res_Manager();
    Init_Res_Manager();
    ASSERT_GE(Open_Res_File(path("a.rez")), 0);
    EXPECT_EQ(data_of(Get_Res(kData, 201)), Bytes(301, 11));
    EXPECT_EQ(Get_Handle_Size(Get_Res(kData, 202)), 500u);
    EXPECT_EQ(data_of(Get_Res(kData, 301)), Bytes(8, 8));
    EXPECT_EQ(Get_Res(kData, 300), nullptr);
}

}  // namespace

namespace {

using namespace restest;

TEST_F(ResFaults, FailedShrink_LeavesTheFileAsItWas) {
    const i16 f = prepared();
    ASSERT_EQ(Update_Res_File(f), 1);
    const Bytes original = read_file(path("a.rez"));
    Mem_Handle h = Get_Res(kData, 203);
    ASSERT_EQ(Set_Handle_Size(h, 10), 0);
    Set_Res_Changed(h);
    for (i64 at = 0; at < 2; ++at) {  // before the header's switch: the appended bytes go again
        plat::FileFaults faults;
        faults.fail_write_at = at;
        plat::set_file_faults(faults);
        Write_Res(h);
        EXPECT_EQ(Get_Res_Error(), kDskFulErr) << at;
        EXPECT_EQ(read_file(path("a.rez")), original) << at;
    }
}

TEST_F(ResFaults, FailedConversion_LeavesTheOldFileAndNoTemporaryFile) {
    const Bytes old = old_format_image({{Four_CC("PLPC"), 1280, "p", {1, 2}, 0}}, true);
    write_file(path("old.rez"), old);
    for (int failing = 0; failing < 3; ++failing) {
        plat::FileFaults faults;
        if (failing == 0) faults.fail_write_at = 2;
        if (failing == 1) faults.fail_rename = true;
        if (failing == 2) faults.free_space = 10;  // less room than the file needs
        plat::set_file_faults(faults);
        EXPECT_EQ(Open_Res_File(path("old.rez")), -1) << failing;
        EXPECT_EQ(Get_Res_Error(), kResFNotFound);
        EXPECT_EQ(read_file(path("old.rez")), old) << failing;
        EXPECT_FALSE(plat::file_exists(path("~RES0000.tmp"))) << failing;
    }
    plat::clear_file_faults();
    EXPECT_GE(Open_Res_File(path("old.rez")), 0);
}

// The format of the file at `file_path` as the manager recognises it.
ResFormat format_of(const std::string& file_path) {
    const Bytes file = read_file(file_path);
    if (file.size() < 256) return ResFormat::Refused;
    const u32 map_off = bytes::load_u32_le(file.data() + 4);
    if (!bytes::fits(file.size(), map_off, 16)) return ResFormat::Refused;
    return Recognise_Res_Format(std::span(file).first(256), std::span(file).subspan(map_off, 16));
}

// A conversion is one replacement of the file: whichever write fails, and wherever a kill ends
// it, the file is the old one byte for byte (or, killed after its rename, the converted one), no
// temporary file stays after the next opening, and that opening converts it.
TEST_F(ResFaults, ConversionFailedOrKilledAtAnyWrite_LeavesTheOldFileWhichTheNextOpenConverts) {
    for (const bool version2 : {false, true}) {
        SCOPED_TRACE(version2 ? "format 1100" : "format 1000");
        const Bytes old = old_format_image(
            {{kData, 1280, "p", Bytes(150000, 3), 0}, {Four_CC("PLPC"), 1281, "", {1, 2}, 0}},
            version2);
        const std::string file = path("old.rez");
        const auto converts_now = [&] {
            const i16 f = Open_Res_File(file);
            ASSERT_GE(f, 0);
            EXPECT_EQ(data_of(Get_Res(kData, 1280)), Bytes(150000, 3));
            Close_Res_File(f);
            EXPECT_EQ(format_of(file), ResFormat::Format1500);
            EXPECT_FALSE(plat::file_exists(path("~RES0000.tmp"))) << "a temporary file stays";
        };
        write_file(file, old);
        const i64 writes = test_support::count_writes([&] { Close_Res_File(Open_Res_File(file)); });
        ASSERT_GE(writes, 4);  // the header, the data in pieces, the map

        const auto refused = [&](const plat::FileFaults& faults) {
            write_file(file, old);
            plat::set_file_faults(faults);
            EXPECT_EQ(Open_Res_File(file), -1);
            EXPECT_EQ(Get_Res_Error(), kResFNotFound);
            plat::clear_file_faults();
            EXPECT_EQ(read_file(file), old);
            EXPECT_FALSE(plat::file_exists(path("~RES0000.tmp")));
            converts_now();
        };
        test_support::for_each_failing_write(writes, refused);
        plat::FileFaults sync;
        sync.fail_sync_at = 0;
        refused(sync);
        plat::FileFaults rename;
        rename.fail_rename = true;
        refused(rename);

        test_support::for_each_killed_write(
            writes + 1,
            [&](const plat::FileFaults& faults) {
                write_file(file, old);
                Close_Res_Manager();
                Init_Res_Manager();
                plat::set_file_faults(faults);
                return Open_Res_File(file) >= 0;
            },
            [&](test_support::ChildEnd end) {
                if (end == test_support::ChildEnd::Killed) {
                    EXPECT_EQ(read_file(file), old);
                } else {
                    EXPECT_EQ(end, test_support::ChildEnd::Done);
                    EXPECT_EQ(format_of(file), ResFormat::Format1500);
                }
                converts_now();
            });
    }
}

// A resource the map lists but that cannot be loaded is told apart from one that is not there:
// a caller that adds a missing one must not put it over a stored one it could not read.
TEST_F(ResFaults, AResourceThatCannotBeLoaded_IsNotReportedMissing) {
    const i16 f = stocked();
    add(kData, 210, Bytes(10, 7), "named");
    ASSERT_EQ(Update_Res_File(f), 1);
    constexpr u16 kMissing = 299;
    enum class Fault { None, NoMemory, ReadsFail };
    struct Case {
        const char* what;
        u16 id;
        Fault fault;
        toolbox::OsErr error;
    };
    const Case cases[] = {
        {"not there", kMissing, Fault::None, toolbox::kResNotFound},
        {"memory runs out", 202, Fault::NoMemory, toolbox::kMemFullErr},
        {"the file cannot be read", 202, Fault::ReadsFail, toolbox::kIoErr},
    };
    using Find = Mem_Handle (*)(u16 id);
    const std::pair<const char*, Find> finders[] = {
        {"by id", [](u16 id) { return Get_Res(kData, id); }},
        {"by id in the current file", [](u16 id) { return toolbox::Get_Cur_File_Res(kData, id); }},
        {"by index",
         [](u16 id) { return toolbox::Get_Res_By_Index(kData, id == kMissing ? 99 : 3); }},
        {"by name",
         [](u16 id) {
             return toolbox::Get_Named_Res(kData, PStr(id == kMissing ? "none" : "named"));
         }},
    };
    for (const auto& [how, find] : finders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << how << ", " << c.what);
            // Opened afresh: nothing of the file is in memory yet.
            Close_Res_Manager();
            Init_Res_Manager();
            ASSERT_GE(Open_Res_File(path("a.rez")), 0);
            plat::FileFaults faults;
            faults.fail_reads = c.fault == Fault::ReadsFail;
            plat::set_file_faults(faults);
            if (c.fault == Fault::NoMemory) toolbox::pool().fail_after(0);
            EXPECT_EQ(find(c.id), nullptr);
            EXPECT_EQ(Get_Res_Error(), c.error);
            toolbox::pool().fail_after(-1);
            plat::clear_file_faults();
            if (c.id != kMissing) {
                EXPECT_NE(find(c.id), nullptr) << "not loaded once the fault is gone";
            }
        }
    }
}

}  // namespace
