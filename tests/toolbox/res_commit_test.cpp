// Every change of a resource file reaches the disk whole or not at all: a process killed at any
// write, a failed write or sync, and transactions that commit or are dropped.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "res_fixture.h"
#include "tests/common/write_faults.h"
#include "toolbox/context.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_map.h"

using toolbox::Add_Res_To_File;
using toolbox::Close_Res_Manager;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res;
using toolbox::Get_Res_Error;
using toolbox::Init_Res_Manager;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Remove_Res;
using toolbox::Res_Type;
using toolbox::ResTransaction;
using toolbox::Set_Handle_Size;
using toolbox::Set_Res_Changed;
using toolbox::Update_Res_File;
using toolbox::Write_Res;

namespace {

using namespace restest;
namespace fs = std::filesystem;
constexpr Res_Type kData = Four_CC("FshI");
constexpr Res_Type kOther = Four_CC("EggI");

using ResCommit = ResTest;

using test_support::ChildEnd;

// One change of the file made by a process of its own: opens a.rez and runs `change` on it,
// ending (as if killed) at write `end_at` when that is not -1.
ChildEnd in_child(const std::function<void(i16)>& change, const std::string& file, i64 end_at) {
    plat::FileFaults faults;
    faults.end_process_at_write = end_at;
    return test_support::run_in_child([&] {
        Close_Res_Manager();
        Init_Res_Manager();
        const i16 f = Open_Res_File(file);
        plat::set_file_faults(faults);
        change(f);
        return true;
    });
}

struct Change {
    const char* what;
    std::function<void(i16)> run;
};

// A change left to the write-back: 'EggI' 400 added (its handle released after the write, so it
// must be loaded back), 'FshI' 203 removed, 'FshI' 204 rewritten with 99 first.
bool leave_change(i16 f) {
    ResTransaction change(f);
    Mem_Handle added = handle_of(Bytes(70, 3));
    toolbox::Add_Res(added, kOther, 400, PStr(""));
    Write_Res(added);
    Release_Res(added);
    Remove_Res(Get_Res(kData, 203));
    Mem_Handle marked = Get_Res(kData, 204);
    (*marked)[0] = 99;
    Set_Res_Changed(marked);
    Write_Res(marked);
    return change.leave_to_write_back();
}

// 'FshI' 200 rewritten with 7 first and written alone.
bool write_one(i16) {
    Mem_Handle h = Get_Res(kData, 200);
    (*h)[0] = 7;
    Set_Res_Changed(h);
    Write_Res(h);
    return Get_Res_Error() == 0;
}

const Change kChanges[] = {
    {"a grown record written",
     [](i16) {
         Mem_Handle h = Get_Res(kData, 201);
         Set_Handle_Size(h, 900);
         Set_Res_Changed(h);
         Write_Res(h);
     }},
    {"a record written while an added one waits",
     [](i16) {
         toolbox::Add_Res(handle_of(Bytes(50, 1)), kData, 300, PStr(""));
         Mem_Handle h = handle_of(Bytes(60, 2));
         toolbox::Add_Res(h, kData, 301, PStr("named"));
         Write_Res(h);
     }},
    {"a removal written back",
     [](i16 f) {
         Remove_Res(Get_Res(kData, 202));
         Update_Res_File(f);
     }},
    {"a transaction",
     [](i16 f) {
         ResTransaction change(f);
         Mem_Handle added = handle_of(Bytes(70, 3));
         toolbox::Add_Res(added, kOther, 400, PStr(""));
         Write_Res(added);
         Remove_Res(Get_Res(kData, 203));
         Mem_Handle marked = Get_Res(kData, 204);
         (*marked)[0] = 99;
         Set_Res_Changed(marked);
         change.commit();
     }},
    {"a full write-back",
     [](i16 f) {
         Mem_Handle h = Get_Res(kData, 200);
         (*h)[0] = 42;
         Set_Res_Changed(h);
         Update_Res_File(f);
     }},
    {"a change left to the write-back, then written back",
     [](i16 f) {
         leave_change(f);
         Update_Res_File(f);
     }},
    {"a change left to the write-back, then one resource written",
     [](i16 f) {
         leave_change(f);
         write_one(f);
     }},
};

TEST_F(ResCommit, KilledAtAnyWrite_TheFileOpensWithItsOldOrItsNewContent) {
    stocked();
    Close_Res_Manager();
    const Bytes original = read_file(path("a.rez"));
    const auto before = stored("a.rez");
    ASSERT_TRUE(before);
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        ASSERT_EQ(in_child(change.run, path("a.rez"), -1), ChildEnd::Done);
        const auto after = stored("a.rez");
        ASSERT_TRUE(after);
        ASSERT_NE(*after, *before);
        // Killed before each write in turn, until the change runs through.
        i64 end_at = 0;
        for (; end_at < 100; ++end_at) {
            SCOPED_TRACE(testing::Message() << "killed at write " << end_at);
            write_file(path("a.rez"), original);
            const ChildEnd end = in_child(change.run, path("a.rez"), end_at);
            const auto now = stored("a.rez");
            ASSERT_TRUE(now) << "the file no longer opens";
            EXPECT_TRUE(*now == *before || *now == *after);
            EXPECT_FALSE(temporaries_in(dir_));
            if (end == ChildEnd::Done) {
                EXPECT_EQ(*now, *after);
                break;
            }
            ASSERT_EQ(end, ChildEnd::Killed);
        }
        EXPECT_GE(end_at, 2);  // at least the new data and the switch to it
        write_file(path("a.rez"), original);
    }
}

// A failed write or sync is reported and leaves the file byte for byte as it was (a failed switch
// of the header puts the old one back), and the map in memory as it was before the call.
TEST_F(ResCommit, FailedWriteOrSync_IsReportedAndTheFileStaysWhole) {
    struct Case {
        const char* what;
        std::function<void()> prepare;    // in memory only, before the faults
        std::function<bool(i16)> change;  // true when the change reports success
    };
    const Case cases[] = {
        {"write",
         [] {
             Mem_Handle h = Get_Res(kData, 201);
             Set_Handle_Size(h, 900);
             Set_Res_Changed(h);
         },
         [](i16) {
             Write_Res(Get_Res(kData, 201));
             return Get_Res_Error() == 0;
         }},
        {"map written back", [] { Remove_Res(Get_Res(kData, 202)); },
         [](i16 f) { return Update_Res_File(f) == 1; }},
        {"transaction", [] {},
         [](i16 f) {
             ResTransaction change(f);
             Mem_Handle added = handle_of(Bytes(70, 3));
             toolbox::Add_Res(added, kOther, 400, PStr(""));
             Write_Res(added);
             if (Get_Res_Error() != 0) return false;  // dropped
             Remove_Res(Get_Res(kData, 203));
             return change.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        i64 writes = 0;
        {
            const i16 f = stocked();
            c.prepare();
            plat::set_file_faults({});
            ASSERT_TRUE(c.change(f));
            writes = plat::file_writes_counted();
            Close_Res_Manager();
            Init_Res_Manager();
            fs::remove(path("a.rez"));
        }
        ASSERT_GE(writes, 2);
        for (i64 fault = 0; fault < writes + 2; ++fault) {
            SCOPED_TRACE(fault);
            const i16 f = stocked();
            const auto before = stored("a.rez");
            ASSERT_EQ(Open_Res_File(path("a.rez")), f);
            c.prepare();
            const Bytes original = read_file(path("a.rez"));
            const auto map = toolbox::context().res.chain.back()->map;
            plat::FileFaults faults;
            if (fault < writes) faults.fail_write_at = fault;
            if (fault >= writes) faults.fail_sync_at = fault - writes;  // the data's, the switch's
            plat::set_file_faults(faults);
            EXPECT_FALSE(c.change(f));
            plat::clear_file_faults();
            EXPECT_EQ(toolbox::context().res.chain.back()->map, map);
            EXPECT_EQ(read_file(path("a.rez")), original);
            const auto now = stored("a.rez");
            ASSERT_TRUE(now);
            EXPECT_EQ(*now, *before);
            fs::remove(path("a.rez"));
        }
    }
}

// A removal outside a transaction writes nothing itself: the removed data joins the wasted-bytes
// count in the header write that stores the map without it. Killed at any write of the removal
// and the write that stores it, the file holds its old resources and count or its new ones; with a
// write failing, the change is reported done only when the file holds the new ones.
// A failed commit ends its change there and then: a write after it is stored at once, not left
// to the change that failed, which would drop it at its end.
TEST_F(ResCommit, FailedCommit_EndsTheChangeAtOnce) {
    const i16 f = stocked();
    {
        ResTransaction change(f);
        Write_Res(add(kOther, 400, Bytes(4, 4)));
        plat::FileFaults faults;
        faults.fail_writes_from = 0;
        plat::set_file_faults(faults);
        EXPECT_FALSE(change.commit());
        plat::clear_file_faults();
        EXPECT_FALSE(toolbox::Res_Transaction_Open(f));
        Write_Res(add(kOther, 401, Bytes(5, 5)));
        EXPECT_EQ(Get_Res_Error(), 0);
    }
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->count({kOther, 400}), 0u);
    EXPECT_EQ(now->at({kOther, 401}), Bytes(5, 5));
}

TEST_F(ResCommit, RemovalOutsideAChange_IsStoredWithItsWastedCountOrNotAtAll) {
    struct Case {
        const char* what;
        std::function<bool(i16)> change;  // true when the change reports success
    };
    const Case cases[] = {
        {"written back",
         [](i16 f) {
             Remove_Res(Get_Res(kData, 202));
             return Update_Res_File(f) == 1;
         }},
        {"stored by another resource's write",
         [](i16) {
             Remove_Res(Get_Res(kData, 202));
             Mem_Handle h = Get_Res(kData, 201);
             (*h)[0] = 9;
             Set_Res_Changed(h);
             Write_Res(h);
             return Get_Res_Error() == 0;
         }},
        {"stored by a later transaction",
         [](i16 f) {
             Remove_Res(Get_Res(kData, 202));
             ResTransaction change(f);
             Mem_Handle added = handle_of(Bytes(70, 3));
             toolbox::Add_Res(added, kOther, 400, PStr(""));
             Write_Res(added);
             return change.commit();
         }},
        {"two removed, the file packed at its close",
         [](i16 f) {
             Remove_Res(Get_Res(kData, 202));
             Remove_Res(Get_Res(kData, 203));
             toolbox::Close_Res_File(f);
             return Get_Res_Error() == 0;
         }},
    };
    using State = std::pair<Contents, i32>;  // the resources and the wasted-bytes count
    auto state = [&]() -> std::optional<State> {
        const auto contents = stored("a.rez");
        if (!contents) return std::nullopt;
        return State{*contents, wasted_of(path("a.rez"))};
    };
    stocked();
    Close_Res_Manager();
    const Bytes original = read_file(path("a.rez"));
    const auto before = state();
    ASSERT_TRUE(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens the file afresh and makes the change with `faults` set.
        auto run = [&](const plat::FileFaults& faults) {
            Close_Res_Manager();
            Init_Res_Manager();
            const i16 f = Open_Res_File(path("a.rez"));
            plat::set_file_faults(faults);
            return f >= 0 && c.change(f);
        };
        write_file(path("a.rez"), original);
        const int64_t writes = test_support::count_writes([&] { EXPECT_TRUE(run({})); });
        const auto after = state();
        ASSERT_TRUE(after);
        ASSERT_NE(after->first, before->first);
        ASSERT_GT(writes, 0);

        test_support::for_each_killed_write(
            writes, [&](const plat::FileFaults& faults) { return run(faults); },
            [&](test_support::ChildEnd end) {
                const auto now = state();
                ASSERT_TRUE(now) << "the file no longer opens";
                EXPECT_TRUE(*now == *before || *now == *after);
                if (end == test_support::ChildEnd::Done) {
                    EXPECT_EQ(*now, *after);
                }
                write_file(path("a.rez"), original);
            });
        // A write that fails may be tried again; what is reported is what the file holds.
        test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
            write_file(path("a.rez"), original);
            const bool done = run(faults);
            plat::clear_file_faults();
            const auto now = state();
            ASSERT_TRUE(now) << "the file no longer opens";
            EXPECT_EQ(*now, done ? *after : *before);
        });
        write_file(path("a.rez"), original);
    }
}

// A replaced record's length, read at the record, counts as wasted with the old map. One the
// stored map names at an offset no record can have (a damaged map: -1) counts nothing, rather
// than bytes read from before the data area.
TEST_F(ResCommit, ReplacedRecord_CountsAsWastedOnlyWhereTheMapNamesOne) {
    namespace resmap = toolbox::resmap;
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "named at -1" : "intact");
        const std::string name = damaged ? "damaged.rez" : "intact.rez";
        stocked(name);
        Close_Res_Manager();
        Bytes file = read_file(path(name));
        const u32 map_at = bytes::load_u32_le(file.data() + 4);
        const u32 map_length = bytes::load_u32_le(file.data() + 12);
        const resmap::Map map(file.begin() + map_at, file.begin() + map_at + map_length);
        const auto te = resmap::find_type(map, kData);
        const auto r = te ? resmap::find_ref(map, *te, 201) : std::nullopt;
        ASSERT_TRUE(r);
        if (damaged) {
            std::fill_n(file.begin() + map_at + *r + 4, 3, u8{0xFF});
            write_file(path(name), file);
        }
        Init_Res_Manager();
        ASSERT_GE(Open_Res_File(path(name)), 0);
        const i32 before = wasted_of(path(name));
        toolbox::Add_Res(handle_of(Bytes(40, 9)), kData, 201, PStr(""));
        Write_Res(Get_Res(kData, 201));
        ASSERT_EQ(Get_Res_Error(), 0);
        EXPECT_EQ(wasted_of(path(name)),
                  before + static_cast<i32>(map_length) + (damaged ? 0 : 4 + 301));
        const auto now = stored(name);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->at({kData, 201}), Bytes(40, 9));
        EXPECT_EQ(now->at({kData, 202}), Bytes(302, 202));
    }
}

TEST_F(ResCommit, StoredMap_NeverNamesARecordThatWasNotWritten) {
    const i16 f = stocked();
    add(kData, 300, Bytes(10, 1));  // added, never written
    Mem_Handle written = add(kData, 301, Bytes(10, 2));
    Write_Res(written);
    Mem_Handle marked = Get_Res(kData, 200);
    (*marked)[0] = 77;
    Set_Res_Changed(marked);  // changed, not written: the file keeps the stored record
    Write_Res(written);
    Write_Res(Get_Res(kData, 201));
    (void)f;
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->count({kData, 300}), 0u);
    EXPECT_EQ(now->at({kData, 301}), Bytes(10, 2));
    EXPECT_EQ(now->at({kData, 200}), Bytes(300, 200));
}

TEST_F(ResCommit, Transaction_StoresEverythingAtItsCommitOnly) {
    const i16 f = stocked();
    const Bytes original = read_file(path("a.rez"));
    ResTransaction change(f);
    Mem_Handle added = add(kOther, 400, Bytes(70, 3));
    Write_Res(added);
    EXPECT_EQ(Get_Res_Error(), 0);
    Remove_Res(Get_Res(kData, 203));
    Mem_Handle marked = Get_Res(kData, 204);
    (*marked)[0] = 99;
    Set_Res_Changed(marked);
    EXPECT_EQ(Update_Res_File(f), 1);  // left to the commit
    // Written so far only after the end of the file, where no reader looks; read back all the same.
    const Bytes meanwhile = read_file(path("a.rez"));
    ASSERT_GT(meanwhile.size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), meanwhile.begin()));
    Release_Res(added);
    EXPECT_EQ(data_of(Get_Res(kOther, 400)), Bytes(70, 3));
    EXPECT_EQ(Get_Res(kOther, 499), nullptr);  // an earlier failure, which the commit clears
    ASSERT_TRUE(change.commit());
    EXPECT_EQ(Get_Res_Error(), 0);
    // The change is over: a write after it is stored at once.
    Mem_Handle later = Get_Res(kData, 200);
    (*later)[0] = 55;
    Set_Res_Changed(later);
    Write_Res(later);
    EXPECT_EQ(Get_Res_Error(), 0);
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->at({kOther, 400}), Bytes(70, 3));
    EXPECT_EQ(now->count({kData, 203}), 0u);
    EXPECT_EQ(now->at({kData, 204})[0], 99);
    EXPECT_EQ(now->at({kData, 202}), Bytes(302, 202));
    EXPECT_EQ(now->at({kData, 200})[0], 55);
}

TEST_F(ResCommit, DroppedTransaction_PutsFileMapAndHandlesBack) {
    const i16 f = stocked();
    const Bytes original = read_file(path("a.rez"));
    Mem_Handle kept = Get_Res(kData, 200);
    Mem_Handle rewritten = Get_Res(kData, 201);
    {
        ResTransaction change(f);
        Write_Res(add(kOther, 400, Bytes(70, 3)));
        Remove_Res(Get_Res(kData, 203));
        (*rewritten)[0] = 5;
        Set_Res_Changed(rewritten);
        Write_Res(rewritten);
    }
    EXPECT_EQ(read_file(path("a.rez")), original);
    EXPECT_EQ(Get_Res(kData, 200), kept);
    EXPECT_EQ(Get_Res(kOther, 400), nullptr);
    EXPECT_EQ(data_of(Get_Res(kData, 203)), Bytes(303, 203));
    // The handle written meanwhile holds the dropped content: the resource is read afresh.
    Mem_Handle again = Get_Res(kData, 201);
    EXPECT_NE(again, rewritten);
    EXPECT_EQ(data_of(again), Bytes(301, 201));
}

// What a dropped change added and wrote is no map's any more: it is freed with the change. A
// resource whose write failed is freed alike; one only added (never written) is its adder's again,
// as one taken out of the map is, and so is one loaded from the file meanwhile.
TEST_F(ResCommit, DroppedTransaction_FreesTheHandlesItAddedAndWrote) {
    const i16 f = stocked();
    Release_Res(Get_Res(kData, 200));  // not loaded when the change begins
    const size_t held = toolbox::pool().live_blocks();
    Mem_Handle only_added = handle_of(Bytes(8, 1));
    Mem_Handle taken_out = nullptr;
    const size_t handed_back = toolbox::pool().live_blocks() - held;
    {
        ResTransaction change(f);
        Write_Res(add(kOther, 400, Bytes(70, 3)));
        EXPECT_EQ(Add_Res_To_File(handle_of(Bytes(30, 5)), kOther, 401, PStr(""), f), 0);
        {
            ResTransaction dropped(f);
            Write_Res(add(kOther, 402, Bytes(20, 4)));
        }
        plat::FileFaults faults;
        faults.fail_writes_from = 0;
        plat::set_file_faults(faults);
        EXPECT_EQ(Add_Res_To_File(handle_of(Bytes(10, 6)), kOther, 403, PStr(""), f), 47);
        plat::clear_file_faults();
        toolbox::Add_Res(only_added, kOther, 404, PStr(""));
        taken_out = add(kOther, 405, Bytes(12, 7));
        Write_Res(taken_out);
        Remove_Res(taken_out);
        EXPECT_NE(Get_Res(kData, 200), nullptr);  // loaded meanwhile, held by its reader
    }
    EXPECT_EQ(toolbox::Get_Res_Home_File(only_added), -1);
    EXPECT_EQ(data_of(only_added), Bytes(8, 1));
    EXPECT_EQ(data_of(taken_out), Bytes(12, 7));
    toolbox::Dispose_Handle(only_added);
    toolbox::Dispose_Handle(taken_out);
    Release_Res(Get_Res(kData, 200));
    EXPECT_EQ(toolbox::pool().live_blocks(), held) << "blocks of " << handed_back << " a handle";
}

// A resource whose change waits to be stored, taken out, added back (the same handle) and written
// within a change that is then dropped, is the file's again with its change still waiting: the
// drop frees only what no map holds.
TEST_F(ResCommit, DroppedTransaction_KeepsAWaitingChangeAddedBackAndWritten) {
    const i16 f = stocked();
    Mem_Handle h = Get_Res(kData, 201);
    (*h)[0] = 9;
    Set_Res_Changed(h);
    {
        ResTransaction change(f);
        Remove_Res(h);
        toolbox::Add_Res(h, kData, 201, PStr(""));
        Write_Res(h);
        EXPECT_EQ(Get_Res_Error(), 0);
    }
    ASSERT_EQ(Get_Res(kData, 201), h);
    EXPECT_EQ(data_of(h)[0], 9);
    ASSERT_EQ(Update_Res_File(f), 1);
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->at({kData, 201})[0], 9);
}

// The drop tells handles apart by their ids, and the first id a process hands out is one like any
// other. Each case runs in a new process (its ids start afresh), where the resource changed holds
// the first handle made: the drop puts it back as it does any other.
TEST_F(ResCommit, DroppedTransaction_TreatsTheFirstHandleOfAProcessAlike) {
    struct Case {
        const char* what;
        std::function<bool(i16, Mem_Handle)> drop;  // drops a change of it; true when put back
    };
    const Case cases[] = {
        {"written in the change: read afresh",
         [](i16 f, Mem_Handle h) {
             {
                 ResTransaction change(f);
                 (*h)[0] = 5;
                 Set_Res_Changed(h);
                 Write_Res(h);
             }
             Mem_Handle again = Get_Res(kData, 200);
             return again != h && data_of(again) == Bytes(300, 200);
         }},
        {"its change waiting, taken out, added back and written: kept with its change",
         [](i16 f, Mem_Handle h) {
             (*h)[0] = 9;
             Set_Res_Changed(h);
             {
                 ResTransaction change(f);
                 Remove_Res(h);
                 toolbox::Add_Res(h, kData, 200, PStr(""));
                 Write_Res(h);
             }
             return Get_Res(kData, 200) == h && data_of(h)[0] == 9 && Update_Res_File(f) == 1;
         }},
    };
    // In the child: 0 when put back, 1 when not, 2 when the handle was not the process's first.
    const auto in_new_process = [this](const Case& c) {
        const i16 f = stocked();
        Mem_Handle h = Get_Res(kData, 200);
        const int code = toolbox::Handle_Id(h) != 1 ? 2 : c.drop(f, h) ? 0 : 1;
        Close_Res_Manager();
        std::filesystem::remove_all(dir_);
        return code;
    };
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child is a new process, not a fork
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(std::_Exit(in_new_process(c)), ::testing::ExitedWithCode(0), "");
    }
    GTEST_FLAG_SET(death_test_style, style);
}

// A change left to the write-back stores nothing itself: the file stays byte for byte as it was,
// the map in memory holds the change (its written resources marked changed again), and the next
// store of the file, whatever it is, takes all of it; one that fails leaves it for the next.
TEST_F(ResCommit, ChangeLeftToTheWriteBack_IsStoredWholeByTheNextStoreOfTheFile) {
    struct Case {
        const char* what;
        std::function<bool(i16)> store;  // true when it reports the file stored
    };
    const auto failing = [](plat::FileFaults faults, const std::function<bool()>& store) {
        plat::set_file_faults(faults);
        const bool stored = store();
        plat::clear_file_faults();
        return !stored;
    };
    plat::FileFaults sync_fails;
    sync_fails.fail_sync_at = 0;
    const Case cases[] = {
        {"a write-back", [](i16 f) { return Update_Res_File(f) == 1; }},
        {"a write of another resource", write_one},
        {"a transaction",
         [](i16 f) {
             ResTransaction other(f);
             Mem_Handle h = handle_of(Bytes(5, 5));
             toolbox::Add_Res(h, kOther, 401, PStr(""));
             Write_Res(h);
             return other.commit();
         }},
        {"a failed write-back, then another",
         [&](i16 f) {
             return failing(sync_fails, [&] { return Update_Res_File(f) == 1; }) &&
                    Update_Res_File(f) == 1;
         }},
        {"a failed transaction, then a write-back",
         [&](i16 f) {
             return failing(sync_fails,
                            [&] {
                                ResTransaction other(f);
                                return other.commit();
                            }) &&
                    Update_Res_File(f) == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 f = stocked();
        const Bytes original = read_file(path("a.rez"));
        ASSERT_TRUE(leave_change(f));
        EXPECT_EQ(read_file(path("a.rez")), original);
        EXPECT_EQ(data_of(Get_Res(kOther, 400)), Bytes(70, 3));
        EXPECT_EQ(data_of(Get_Res(kData, 204))[0], 99);
        EXPECT_EQ(Get_Res(kData, 203), nullptr);
        ASSERT_TRUE(c.store(f));
        const auto now = stored("a.rez");
        ASSERT_TRUE(now);
        ASSERT_EQ(now->count({kOther, 400}), 1u);
        EXPECT_EQ(now->at({kOther, 400}), Bytes(70, 3));
        EXPECT_EQ(now->at({kData, 204})[0], 99);
        EXPECT_EQ(now->count({kData, 203}), 0u);
        EXPECT_EQ(now->at({kData, 202}), Bytes(302, 202));
        fs::remove(path("a.rez"));
    }
}

// A resource written in a change left to the write-back is loaded back when no one holds it, and
// released once the store has written it; one a holder keeps, or takes again while it waits,
// stays that holder's, and one released while it waits is released with the others. A written
// record that cannot be read back makes the change commit instead.
TEST_F(ResCommit, ChangeLeftToTheWriteBack_ReleasesWhatNoHolderKeepsOnceStored) {
    const i16 f = stocked();
    for (u16 id = 200; id < 205; ++id) Release_Res(Get_Res(kData, id));
    const size_t idle = toolbox::pool().live_blocks();
    Mem_Handle probe = handle_of(Bytes(4, 0));
    const size_t one = toolbox::pool().live_blocks() - idle;  // blocks of a loaded resource
    toolbox::Dispose_Handle(probe);
    // Writes `id` of 'EggI' (its handle released) and 'FshI' 204 (its handle kept), then leaves
    // the change to the write-back; the handle of 204.
    const auto leave = [&](u16 id, u8 value) {
        ResTransaction change(f);
        Mem_Handle added = handle_of(Bytes(70, value));
        toolbox::Add_Res(added, kOther, id, PStr(""));
        Write_Res(added);
        Release_Res(added);
        Mem_Handle kept = Get_Res(kData, 204);
        (*kept)[0] = value;
        Set_Res_Changed(kept);
        Write_Res(kept);
        Get_Res(kData, 999);  // leaves an error (reading it would clear it)
        EXPECT_TRUE(change.leave_to_write_back());
        EXPECT_EQ(Get_Res_Error(), 0);
        return kept;
    };

    Mem_Handle kept = leave(400, 3);
    EXPECT_EQ(toolbox::pool().live_blocks(), idle + 2 * one);  // 400 loaded back, 204 held
    ASSERT_EQ(Update_Res_File(f), 1);
    EXPECT_EQ(toolbox::pool().live_blocks(), idle + one) << "400 is released once stored";
    EXPECT_EQ(Get_Res(kData, 204), kept);
    EXPECT_EQ(data_of(kept)[0], 3);
    Release_Res(kept);
    EXPECT_EQ(toolbox::pool().live_blocks(), idle);

    kept = leave(401, 4);
    Mem_Handle again = Get_Res(kOther, 401);  // held again while it waits
    Release_Res(kept);                        // released while it waits
    ASSERT_EQ(Update_Res_File(f), 1);
    EXPECT_EQ(toolbox::pool().live_blocks(), idle + one) << "401 held, 204 released";
    EXPECT_EQ(Get_Res(kOther, 401), again);
    EXPECT_EQ(data_of(again), Bytes(70, 4));
    Release_Res(again);
    EXPECT_EQ(toolbox::pool().live_blocks(), idle);

    bool left = false;
    {
        ResTransaction change(f);
        Mem_Handle added = handle_of(Bytes(30, 5));
        toolbox::Add_Res(added, kOther, 402, PStr(""));
        Write_Res(added);
        Release_Res(added);
        plat::FileFaults faults;
        faults.fail_reads = true;
        plat::set_file_faults(faults);
        left = change.leave_to_write_back();
        plat::clear_file_faults();
    }
    EXPECT_TRUE(left);
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->at({kOther, 400}), Bytes(70, 3));
    EXPECT_EQ(now->at({kOther, 401}), Bytes(70, 4));
    EXPECT_EQ(now->at({kOther, 402}), Bytes(30, 5)) << "committed, its record not readable";
    EXPECT_EQ(now->at({kData, 204})[0], 4);
}

// A change whose file was closed meanwhile has nothing to commit to: it is refused as an unknown
// file, never with the close's code (0), which a caller mapping the code would take for success.
TEST_F(ResCommit, ChangeOfAClosedFile_IsRefusedAsAnUnknownFile) {
    const i16 f = stocked();
    ResTransaction change(f);
    toolbox::Close_Res_File(f);
    ASSERT_EQ(Get_Res_Error(), 0);
    // No room can be reserved for it either, and that refusal is told too.
    EXPECT_FALSE(change.reserve());
    EXPECT_EQ(Get_Res_Error(), toolbox::kDskFulErr);
    EXPECT_FALSE(change.commit());
    EXPECT_EQ(Get_Res_Error(), toolbox::kResFNotFound);
}

TEST_F(ResCommit, InnerTransaction_JoinsTheOuterOne) {
    const i16 f = stocked();
    {
        ResTransaction outer(f);
        {
            ResTransaction kept(f);
            Write_Res(add(kOther, 400, Bytes(4, 4)));
            EXPECT_TRUE(kept.commit());
        }
        {
            ResTransaction dropped(f);
            Write_Res(add(kOther, 401, Bytes(5, 5)));
        }
        EXPECT_EQ(Get_Res(kOther, 401), nullptr);
        {
            ResTransaction left(f);  // hands its changes to the outer one, as a commit does
            Write_Res(add(kOther, 402, Bytes(6, 6)));
            EXPECT_TRUE(left.leave_to_write_back());
        }
        ASSERT_TRUE(outer.commit());
    }
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->at({kOther, 400}), Bytes(4, 4));
    EXPECT_EQ(now->count({kOther, 401}), 0u);
    EXPECT_EQ(now->at({kOther, 402}), Bytes(6, 6));
}

TEST_F(ResCommit, AddToFile_ReportsAFailedWrite) {
    const i16 f = stocked();
    plat::FileFaults faults;
    faults.fail_writes_from = 0;
    plat::set_file_faults(faults);
    EXPECT_EQ(Add_Res_To_File(handle_of(Bytes(10, 1)), kData, 300, PStr(""), f), 47);
    plat::clear_file_faults();
}

// A resource added in a change and written only in an inner change that is dropped was never
// stored: when the outer change is dropped too it is its adder's again, not freed under them.
TEST_F(ResCommit, DroppedInnerWrite_LeavesTheAddedResourceToItsAdder) {
    const i16 f = stocked();
    Mem_Handle added = handle_of(Bytes(9, 3));
    const u32 id = toolbox::Handle_Id(added);
    {
        ResTransaction outer(f);
        toolbox::Add_Res(added, kOther, 400, PStr(""));
        {
            ResTransaction inner(f);
            Write_Res(added);
            EXPECT_EQ(Get_Res_Error(), 0);
        }
    }
    ASSERT_EQ(toolbox::Handle_From_Id(id), added);
    EXPECT_EQ(toolbox::Get_Res_Home_File(added), -1);
    EXPECT_EQ(data_of(added), Bytes(9, 3));
    toolbox::Dispose_Handle(added);
}

// A map stored without a record (a removal) is known to be the file's: the next write-back with
// nothing changed since writes nothing.
TEST_F(ResCommit, StoredRemoval_LeavesTheNextWriteBackNothingToWrite) {
    struct Case {
        const char* what;
        const char* file;
        std::function<bool(i16)> remove;
    };
    const Case cases[] = {
        {"written back", "back.rez",
         [](i16 f) {
             Remove_Res(Get_Res(kOther, 400));
             return Update_Res_File(f) == 1;
         }},
        {"committed", "commit.rez",
         [](i16 f) {
             ResTransaction change(f);
             Remove_Res(Get_Res(kOther, 400));
             return change.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 f = stocked(c.file);
        Write_Res(add(kOther, 400, Bytes(4, 4)));
        ASSERT_TRUE(c.remove(f));
        const Bytes removed = read_file(path(c.file));
        ASSERT_EQ(Update_Res_File(f), 1);
        EXPECT_EQ(read_file(path(c.file)), removed);
    }
}

// A change that only removes, its room taken beforehand, commits on a full disk: its map goes into
// the room and the header is switched in place. Without the room the commit fails and the file
// stays as it was; room that cannot be had is told, and the change goes on.
TEST_F(ResCommit, Reserve_LetsARemovalCommitOnAFullDisk) {
    for (const bool reserved : {true, false}) {
        SCOPED_TRACE(reserved ? "room taken" : "no room");
        const i16 f = stocked();
        const Bytes original = read_file(path("a.rez"));
        const auto before = stored("a.rez");
        ASSERT_EQ(Open_Res_File(path("a.rez")), f);
        bool committed = false;
        {
            ResTransaction change(f);
            Remove_Res(Get_Res(kData, 203));
            if (reserved) {
                ASSERT_TRUE(change.reserve());
                EXPECT_EQ(Get_Res_Error(), 0);
            }
            plat::FileFaults full;
            full.disk_full_from = 0;
            plat::set_file_faults(full);
            if (!reserved) {
                EXPECT_FALSE(change.reserve());
                EXPECT_EQ(Get_Res_Error(), toolbox::kDskFulErr);
            }
            Remove_Res(Get_Res(kData, 201));
            committed = change.commit();
            EXPECT_EQ(Get_Res_Error(), committed ? 0 : toolbox::kDskFulErr);
            plat::clear_file_faults();
        }
        EXPECT_EQ(committed, reserved);
        const auto now = stored("a.rez");
        ASSERT_TRUE(now);
        if (reserved) {
            Contents expected = *before;
            expected.erase({kData, 201});
            expected.erase({kData, 203});
            EXPECT_EQ(*now, expected);
        } else {
            EXPECT_EQ(*now, *before);
            EXPECT_EQ(read_file(path("a.rez")), original);
        }
        fs::remove(path("a.rez"));
    }
}

// Room taken after a record was written in the same change lies past that record, and the change
// can still commit its removals on a full disk. The reservation tells its own success.
TEST_F(ResCommit, Reserve_AfterAWriteInTheChange_TakesRoomPastTheRecord) {
    const i16 f = stocked();
    const auto before = stored("a.rez");
    ASSERT_TRUE(before);
    ASSERT_EQ(Open_Res_File(path("a.rez")), f);
    bool committed = false;
    {
        ResTransaction change(f);
        Write_Res(add(kOther, 400, Bytes(70, 3)));
        Remove_Res(Get_Res(kData, 203));
        Get_Res(kData, 999);  // an earlier failure, which the reservation's success clears
        ASSERT_TRUE(change.reserve());
        EXPECT_EQ(Get_Res_Error(), 0);
        plat::FileFaults full;
        full.disk_full_from = 0;
        plat::set_file_faults(full);
        Remove_Res(Get_Res(kData, 201));
        committed = change.commit();
        plat::clear_file_faults();
    }
    EXPECT_TRUE(committed);
    Contents expected = *before;
    expected.erase({kData, 201});
    expected.erase({kData, 203});
    expected[{kOther, 400}] = Bytes(70, 3);
    EXPECT_EQ(stored("a.rez"), expected);
}

// A resource marked changed whose bytes are those of its stored record is not stored again: the
// file stays byte for byte as it was, whichever record it is (the first, at data offset 0,
// included).
TEST_F(ResCommit, WriteOfUnchangedBytes_LeavesTheFileAsItWas) {
    stocked();
    const Bytes original = read_file(path("a.rez"));
    for (const u16 id : {200, 202, 204}) {
        SCOPED_TRACE(id);
        Mem_Handle h = Get_Res(kData, id);
        Set_Res_Changed(h);
        Write_Res(h);
        EXPECT_EQ(Get_Res_Error(), 0);
        EXPECT_EQ(read_file(path("a.rez")), original);
    }
}

// A change is told open on its file from its start to its end (commit or drop), an inner change
// ended meanwhile or not; never on another file, nor on a number no file has.
TEST_F(ResCommit, TransactionOpen_IsToldFromTheChangesStartToItsEnd) {
    using toolbox::Res_Transaction_Open;
    const i16 f = stocked();
    const i16 other = fresh("b.rez");
    EXPECT_FALSE(Res_Transaction_Open(f));
    {
        ResTransaction change(f);
        EXPECT_TRUE(Res_Transaction_Open(f));
        EXPECT_FALSE(Res_Transaction_Open(other));
        {
            ResTransaction inner(f);
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(Res_Transaction_Open(f));
        EXPECT_TRUE(change.commit());
        EXPECT_FALSE(Res_Transaction_Open(f));
        ResTransaction dropped(f);
        EXPECT_TRUE(Res_Transaction_Open(f));
    }
    EXPECT_FALSE(Res_Transaction_Open(f));
    EXPECT_FALSE(Res_Transaction_Open(99));
}

// A write that would append past the last data offset a map can name (8 MB) packs the file by a
// rewrite instead: the write is told as it went, and the file holds the new content or the old.
TEST_F(ResCommit, WriteNearTheLastDataOffset_PacksTheFileOrReportsTheFailure) {
    fresh("first.rez");  // the file written is not the first one opened
    const i16 f = fresh("a.rez");
    Mem_Handle big = add(kData, 200, Bytes(3'000'000, 1));
    add(kData, 201, Bytes(10, 2));
    ASSERT_EQ(Update_Res_File(f), 1);
    const auto rewrite = [&](u8 value) {
        std::fill(*big, *big + Get_Handle_Size(big), value);
        Set_Res_Changed(big);
        Write_Res(big);
    };
    rewrite(3);  // appended: the file now ends near 6 MB
    ASSERT_EQ(Get_Res_Error(), 0);
    const Bytes appended = read_file(path("a.rez"));
    ASSERT_GT(appended.size(), 6'000'000u);

    plat::FileFaults faults;
    faults.fail_rename = true;
    plat::set_file_faults(faults);
    rewrite(4);
    EXPECT_EQ(Get_Res_Error(), toolbox::kDskFulErr);
    plat::clear_file_faults();
    EXPECT_EQ(read_file(path("a.rez")), appended);

    rewrite(5);
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_LT(read_file(path("a.rez")).size(), 3'100'000u);  // packed
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->at({kData, 200}), Bytes(3'000'000, 5));
    EXPECT_EQ(now->at({kData, 201}), Bytes(10, 2));
}

// A change may append a record up to the last data offset a map can name; the record there is
// stored and read back.
TEST_F(ResCommit, ChangeAppendsUpToTheLastDataOffset) {
    const i16 f = fresh("a.rez");
    add(kData, 200, Bytes(10, 1));
    ASSERT_EQ(Update_Res_File(f), 1);
    const u64 appended_from = read_file(path("a.rez")).size();  // the stored map ends the file
    constexpr u64 kLastOffset = 0x7FFFFF;
    const size_t filler = static_cast<size_t>(kLastOffset + 256 - appended_from - 4);
    {
        ResTransaction change(f);
        Write_Res(add(kData, 201, Bytes(filler, 2)));
        ASSERT_EQ(Get_Res_Error(), 0);
        Write_Res(add(kData, 202, Bytes(3, 3)));  // its record begins at the last offset
        EXPECT_EQ(Get_Res_Error(), 0);
        ASSERT_TRUE(change.commit());
    }
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->at({kData, 202}), Bytes(3, 3));
    EXPECT_EQ(now->at({kData, 201}).size(), filler);
}

// A write tells its own outcome, whatever an earlier call left as the error; one whose record
// already holds the data changes nothing on disk but clears the resource's mark.
TEST_F(ResCommit, Write_ClearsTheMarkAndReportsItsOwnSuccess) {
    stocked();
    const Bytes before = read_file(path("a.rez"));
    Mem_Handle same = Get_Res(kData, 201);
    Set_Res_Changed(same);
    Get_Res(kData, 999);  // leaves an error (reading it would clear it)
    Write_Res(same);
    EXPECT_EQ(Get_Res_Error(), 0);
    EXPECT_EQ(read_file(path("a.rez")), before);
    toolbox::Detach_Res(same);
    EXPECT_EQ(Get_Res_Error(), 0) << "still marked changed";

    Mem_Handle changed = Get_Res(kData, 202);
    (*changed)[0] = 9;
    Set_Res_Changed(changed);
    Get_Res(kData, 999);
    Write_Res(changed);
    EXPECT_EQ(Get_Res_Error(), 0);
    const auto now = stored("a.rez");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->at({kData, 202})[0], 9);
}

// A new file appears whole or not at all: a process ended at any of the creation's writes leaves
// no file at the path or an empty resource file that opens; a path that is taken is refused.
TEST_F(ResCommit, CreationKilledAtAnyWrite_LeavesNoFileOrAWholeEmptyOne) {
    const std::string created = path("new.rez");
    i64 end_at = 0;
    for (; end_at < 20; ++end_at) {
        SCOPED_TRACE(testing::Message() << "killed at write " << end_at);
        fs::remove(created);
        plat::FileFaults faults;
        faults.end_process_at_write = end_at;
        const ChildEnd end = test_support::run_in_child([&] {
            plat::set_file_faults(faults);
            toolbox::Create_Res_File(created);
            return Get_Res_Error() == 0;
        });
        if (fs::exists(created)) {
            const auto now = stored("new.rez");
            ASSERT_TRUE(now) << "a part-made file was left";
            EXPECT_TRUE(now->empty());
        }
        if (end == ChildEnd::Done) break;
        ASSERT_EQ(end, ChildEnd::Killed);
    }
    EXPECT_GE(end_at, 1);
    EXPECT_TRUE(fs::exists(created));
    toolbox::Create_Res_File(created);
    EXPECT_EQ(Get_Res_Error(), toolbox::kDupFNErr);
}

// A creation whose write or sync fails leaves neither the file nor its temporary behind.
TEST_F(ResCommit, FailedCreation_LeavesNoFileAndNoTemporary) {
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "sync failing" : "write failing");
        plat::FileFaults faults;
        if (sync)
            faults.fail_sync = true;
        else
            faults.fail_writes_from = 0;
        plat::set_file_faults(faults);
        toolbox::Create_Res_File(path("new.rez"));
        EXPECT_EQ(Get_Res_Error(), toolbox::kDupFNErr);
        plat::clear_file_faults();
        EXPECT_FALSE(fs::exists(path("new.rez")));
        EXPECT_FALSE(temporaries_in(path("")));
    }
}

TEST_F(ResCommit, OpenFiles_AreKnownByWhatThePathLeadsTo) {
    const i16 a = fresh("tank.rez");
    fs::create_hard_link(path("tank.rez"), path("linked.rez"));
    fs::create_symlink(path("tank.rez"), path("symbolic.rez"));
    EXPECT_EQ(Open_Res_File(path("linked.rez")), a);
    EXPECT_EQ(Open_Res_File(path("symbolic.rez")), a);
    toolbox::Create_Res_File(path("Tank.rez"));
    EXPECT_NE(Open_Res_File(path("Tank.rez")), a);  // another file, named in other letter case
}

TEST_F(ResCommit, Opening_RemovesTheTemporariesOfEndedWritersOnly) {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::string alive = std::to_string(getpid());
    const std::vector<std::string> removed = {
        "~LM12345-" + dead + "-1.tmp", "~LMEXP" + dead + "-0.tmp", "~LMMAKE" + dead + "-2.tmp"};
    const std::vector<std::string> kept = {
        "~LM12345-" + alive + "-1.tmp", "~LM12345.tmp",
        "~LM" + dead + ".tmp",          "~LMx" + dead + "-1.tmp",
        "notes-" + dead + "-1.tmp",     "~LM12345-" + dead + "-1.tmp.bak",
        "~LM12345-9999999999-1.tmp"};  // a number no process id can be
    for (const auto& name : removed) write_file(path(name), {1});
    for (const auto& name : kept) write_file(path(name), {1});
    fs::create_directory(path("~LMOLD" + dead + "-2.tmp"));
    fs::create_symlink(path("~LM12345.tmp"), path("~LMOLD" + dead + "-3.tmp"));
    fresh("a.rez");
    for (const auto& name : removed) EXPECT_FALSE(fs::exists(path(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(path(name))) << name;
    EXPECT_TRUE(fs::exists(path("~LMOLD" + dead + "-2.tmp")));
    EXPECT_TRUE(fs::is_symlink(path("~LMOLD" + dead + "-3.tmp")));
}

}  // namespace
