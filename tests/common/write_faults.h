// Runs an operation once per write it makes, that write failing: first each write alone, then
// every write from each one on (a disk that stays full or has gone bad); or in a child process
// that ends at that write as if killed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "platform/file.h"

namespace test_support {

// The writes `operation` makes with no fault; the faults are cleared afterwards.
template <class Operation>
int64_t count_writes(Operation operation) {
    plat::set_file_faults({});
    operation();
    const int64_t writes = plat::file_writes_counted();
    plat::clear_file_faults();
    return writes;
}

// Calls `run(faults)` for every one of `writes` writes failing alone, then for every write from
// each one on failing; each case is traced. `run` sets and clears the faults itself, around the
// part of its work that they are meant for.
template <class Run>
void for_each_failing_write(int64_t writes, Run run) {
    for (const bool from_on : {false, true}) {
        for (int64_t at = 0; at < writes; ++at) {
            SCOPED_TRACE(testing::Message() << (from_on ? "every write from " : "write ") << at);
            plat::FileFaults faults;
            (from_on ? faults.fail_writes_from : faults.fail_write_at) = at;
            run(faults);
        }
    }
}

// How a child process that ran an operation ended.
enum class ChildEnd { Killed, Done, Failed };

// Runs `operation()`, which answers whether its work was done, in a child process; file faults
// that end the process at a write (plat::FileFaults::end_process_at_write) end it as a kill
// would. This process must hold none of the files open that the child writes: their state in its
// memory would no longer be the disk's.
template <class Operation>
ChildEnd run_in_child(Operation operation) {
    const pid_t pid = fork();
    if (pid == 0) _exit(operation() ? 0 : 1);
    int status = 0;
    const bool ended = waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    const int code = ended ? WEXITSTATUS(status) : -1;
    EXPECT_TRUE(code == 0 || code == 1 || code == 137) << "the child ended with " << code;
    return code == 137 ? ChildEnd::Killed : code == 0 ? ChildEnd::Done : ChildEnd::Failed;
}

// For every one of `writes` writes: `operation(faults)` in a child process whose faults end it at
// that write, as a kill would, then `check(end)` here. `operation` sets the faults itself around
// the part of its work they are meant for.
template <class Operation, class Check>
void for_each_killed_write(int64_t writes, Operation operation, Check check) {
    for (int64_t at = 0; at < writes; ++at) {
        SCOPED_TRACE(testing::Message() << "killed at write " << at);
        plat::FileFaults faults;
        faults.end_process_at_write = at;
        check(run_in_child([&] { return operation(faults); }));
    }
}

}  // namespace test_support
