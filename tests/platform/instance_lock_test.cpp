// Named instance locks within a process and across processes.
#include "platform/instance_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include "temp_root.h"

namespace {

using Status = plat::InstanceLock::Status;

// Checks how a lock's name becomes a file name, then takes, refuses and frees locks, first in one
// process and then between a parent and forked children. A lock object frees its lock when
// released or destroyed, so temporaries hold theirs only for one statement. Children report
// through exit codes, and pipes fix the order of steps where two processes must overlap.
TEST(InstanceLock, NamesBecomeSafeDistinctFileNames) {
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string name;
        std::optional<std::string> file;
    };
    // A space becomes an underscore, so a real underscore has to be escaped, or two names would
    // share one lock. The length limit applies after escaping, where one byte may take three
    // characters: 66 slashes make 198 and pass, 67 make 201 and are refused.
    const Case cases[] = {
        {"LUMARIND APPLICATION", "LUMARIND_APPLICATION.lock"},
        {"LUMARIND UPDATER APPLICATION", "LUMARIND_UPDATER_APPLICATION.lock"},
        {"LUMARIND_APPLICATION", "LUMARIND%5FAPPLICATION.lock"},  // differs from the spaced name
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd.lock"},
        {"..", "%2E..lock"},
        {"a\\b", "a%5Cb.lock"},
        {std::string("nul\0byte", 8), "nul%00byte.lock"},
        {"", std::nullopt},
        {std::string(201, 'x'), std::nullopt},
        {std::string(66, '/'), repeat("%2F", 66) + ".lock"},  // 198 bytes before ".lock"
        {std::string(67, '/'), std::nullopt},                 // 201: too long
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::instance_lock_file_name(c.name), c.file) << c.name;
    }
}

class InstanceLockTest : public TempRootTest {};

TEST_F(InstanceLockTest, SecondAcquireFailsUntilReleased) {
    auto first = plat::InstanceLock::try_acquire("LUMARIND APPLICATION");
    ASSERT_EQ(first.status(), Status::Acquired) << first.error();
    EXPECT_TRUE(std::filesystem::exists(root_ / "run" / "LUMARIND_APPLICATION.lock"));

    // The lock also excludes its own process: a second attempt is refused although the same
    // program holds the first.
    EXPECT_EQ(plat::InstanceLock::try_acquire("LUMARIND APPLICATION").status(),
              Status::HeldElsewhere);
    EXPECT_EQ(plat::InstanceLock::try_acquire("LUMARIND UPDATER APPLICATION").status(),
              Status::Acquired);  // another name is another lock

    first.release();
    EXPECT_FALSE(first.held());
    {
        auto again = plat::InstanceLock::try_acquire("LUMARIND APPLICATION");
        EXPECT_TRUE(again.held());
    }  // destruction releases too
    EXPECT_TRUE(plat::InstanceLock::try_acquire("LUMARIND APPLICATION").held());

    const auto bad = plat::InstanceLock::try_acquire("");
    EXPECT_EQ(bad.status(), Status::Failed);
    EXPECT_FALSE(bad.error().empty());
}

// Runs `body` in a child process; its result becomes the child's exit code.
template <typename F>
pid_t spawn(F body) {
    const pid_t pid = fork();
    // Leaving through _exit keeps the child from running destructors and exit handlers copied from
    // the parent, and from going on with the parent's tests.
    if (pid == 0) _exit(body());
    return pid;
}

int exit_code(pid_t pid) {
    int status = 0;
    // A child ended by a signal has no exit code; -1 keeps that apart from every code a child can
    // return.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(InstanceLockTest, HeldAcrossProcessesAndFreedWhenTheHolderDies) {
    // The parent holds the lock: a child cannot take it.
    {
        // Held only within this block, so the lock is free again before the second child tries to
        // take it.
        auto held = plat::InstanceLock::try_acquire("LUMARIND APPLICATION");
        ASSERT_TRUE(held.held());
        const pid_t child = spawn([] {
            return plat::InstanceLock::try_acquire("LUMARIND APPLICATION").status() ==
                           Status::HeldElsewhere
                       ? 0
                       : 1;
        });
        EXPECT_EQ(exit_code(child), 0);
    }

    // A child takes it and ends without releasing it (as a crash would): the lock is free again.
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    // Tells the parent whether it got the lock, then waits for a byte. It is therefore alive and
    // holding the lock while the parent makes its own attempt.
    const pid_t child = spawn([&] {
        auto lock = plat::InstanceLock::try_acquire("LUMARIND APPLICATION");
        const char held = lock.held() ? 'y' : 'n';
        if (write(to_parent[1], &held, 1) != 1) return 2;
        char go;
        if (read(to_child[0], &go, 1) != 1) return 3;
        _exit(0);  // no destructor runs
    });
    char held = 0;
    ASSERT_EQ(read(to_parent[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(plat::InstanceLock::try_acquire("LUMARIND APPLICATION").status(),
              Status::HeldElsewhere);
    ASSERT_EQ(write(to_child[1], "g", 1), 1);
    // Waiting for the child's end must come before the next attempt; otherwise the parent could
    // try while the child still holds the lock.
    EXPECT_EQ(exit_code(child), 0);
    EXPECT_TRUE(plat::InstanceLock::try_acquire("LUMARIND APPLICATION").held());
    for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) close(fd);
}

}  // namespace
