// Locks on data files: one opener at a time, by any name, across processes and replacements.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file.h"

namespace {

namespace fs = std::filesystem;
using Status = plat::FileLock::Status;

class FileLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lumarind-lock-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        tank_ = dir_ + "/tank.lmn";
        write(tank_, "old");
    }
    void TearDown() override {
        plat::clear_file_faults();
        fs::remove_all(dir_);
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        const auto bytes = plat::read_file_bytes(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
    }
    // What another process gets when it tries to lock `path`.
    static Status status_in_child(const std::string& path) {
        const pid_t child = fork();
        if (child == 0) _exit(static_cast<int>(plat::FileLock::lock(path).status()));
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return static_cast<Status>(WEXITSTATUS(status));
    }
    // A finished temporary file beside the tank, replaced over it by `replace`.
    plat::FileError replace_tank(bool committed_open) {
        const std::string temp = dir_ + "/~LM12345-1-1.tmp";
        auto file = plat::create_temp(temp, tank_);
        EXPECT_TRUE(file);
        if (!file) return plat::FileError::Other;
        const std::string text = "new";
        EXPECT_TRUE(
            file->write_at(0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
        if (committed_open) return plat::commit_replace(*file, temp, tank_);
        EXPECT_TRUE(file->sync());
        return plat::finish_replace(temp, tank_);
    }

    // How many descriptors the process has open.
    static std::ptrdiff_t open_descriptors() {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    }

    std::string dir_;
    std::string tank_;
};

TEST_F(FileLockTest, SecondOpener_IsRefusedByAnyNameUntilTheFirstLetsGo) {
    fs::create_symlink(tank_, dir_ + "/link.lmn");
    fs::create_hard_link(tank_, dir_ + "/second-name.lmn");
    plat::FileLock held = plat::FileLock::lock(tank_);
    ASSERT_EQ(held.status(), Status::Locked);
    for (const std::string& name : {tank_, dir_ + "/link.lmn", dir_ + "/second-name.lmn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(plat::FileLock::lock(name).status(), Status::InUse);
        EXPECT_EQ(status_in_child(name), Status::InUse);
    }
    held.release();
    EXPECT_EQ(status_in_child(tank_), Status::Locked);
    EXPECT_EQ(plat::FileLock::lock(dir_ + "/link.lmn").status(), Status::Locked);
}

// A lock goes with the object that holds it: moved, it stays held; the holder's end, or another
// lock assigned over it, lets the file go.
TEST_F(FileLockTest, ALockMovesWithItsHolderAndEndsWithIt) {
    const std::string other = dir_ + "/other.lmn";
    write(other, "other");
    {
        plat::FileLock held;
        held = plat::FileLock::lock(tank_);
        ASSERT_EQ(held.status(), Status::Locked);
        plat::FileLock moved(std::move(held));
        EXPECT_EQ(moved.status(), Status::Locked);
        EXPECT_EQ(status_in_child(tank_), Status::InUse);
        moved = plat::FileLock::lock(other);
        ASSERT_EQ(moved.status(), Status::Locked);
        EXPECT_EQ(status_in_child(tank_), Status::Locked) << "the lock assigned over it let go";
        EXPECT_EQ(status_in_child(other), Status::InUse);
    }
    EXPECT_EQ(status_in_child(other), Status::Locked) << "its holder ended";
    EXPECT_EQ(plat::FileLock::lock(other).status(), Status::Locked);
}

TEST_F(FileLockTest, NoRegularFile_IsNotLocked) {
    fs::create_directory(dir_ + "/folder.lmn");
    ASSERT_EQ(mkfifo((dir_ + "/pipe.lmn").c_str(), 0600), 0);
    for (const std::string& name : {dir_ + "/folder.lmn", dir_ + "/pipe.lmn", dir_ + "/none.lmn"}) {
        SCOPED_TRACE(name);
        const plat::FileLock lock = plat::FileLock::lock(name);  // a FIFO does not block it
        EXPECT_EQ(lock.status(), Status::Failed);
        EXPECT_FALSE(lock.held());
    }
}

// The file at the path is never without the lock: the new file is locked before the rename, and
// the old one is let go after it.
TEST_F(FileLockTest, Replacement_HandsTheLockToTheNewFile) {
    for (const bool committed_open : {false, true}) {
        SCOPED_TRACE(committed_open ? "commit_replace" : "finish_replace");
        write(tank_, "old");
        plat::FileLock held = plat::FileLock::lock(tank_);
        ASSERT_EQ(held.status(), Status::Locked);
        const std::string old_name = dir_ + "/old.lmn";
        ASSERT_TRUE(plat::link_file(tank_, old_name));
        ASSERT_EQ(replace_tank(committed_open), plat::FileError::None);
        EXPECT_EQ(read(tank_), "new");
        EXPECT_EQ(status_in_child(tank_), Status::InUse);
        EXPECT_EQ(status_in_child(old_name), Status::Locked);  // the replaced file is free
        held.release();
        EXPECT_EQ(status_in_child(tank_), Status::Locked);
        fs::remove(old_name);
    }
}

// A tank is written back many times while it is open: each replacement hands the lock on to the
// file it put at the path, not only the first. Every replaced file keeps a name, so that no new
// file can be given an inode of one replaced before it.
TEST_F(FileLockTest, ReplacementsInARow_EachHandTheLockOn) {
    plat::FileLock held = plat::FileLock::lock(tank_);
    ASSERT_EQ(held.status(), Status::Locked);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("replacement " + std::to_string(round));
        const std::string replaced = dir_ + "/replaced-" + std::to_string(round) + ".lmn";
        ASSERT_TRUE(plat::link_file(tank_, replaced));
        ASSERT_EQ(replace_tank(round % 2 == 0), plat::FileError::None);
        EXPECT_EQ(status_in_child(tank_), Status::InUse);
        EXPECT_EQ(status_in_child(replaced), Status::Locked);
    }
    held.release();
    EXPECT_EQ(status_in_child(tank_), Status::Locked);
}

// A lock let go is gone: a replacement of the file afterwards hands it to nobody.
TEST_F(FileLockTest, AReleasedLock_IsHandedToNoReplacement) {
    plat::FileLock held = plat::FileLock::lock(tank_);
    ASSERT_EQ(held.status(), Status::Locked);
    held.release();
    EXPECT_FALSE(held.held());
    ASSERT_EQ(replace_tank(true), plat::FileError::None);
    EXPECT_EQ(read(tank_), "new");
    EXPECT_EQ(status_in_child(tank_), Status::Locked);
}

TEST_F(FileLockTest, FailedReplacement_KeepsTheLockOnTheOldFile) {
    plat::FileLock held = plat::FileLock::lock(tank_);
    ASSERT_EQ(held.status(), Status::Locked);
    const auto descriptors = open_descriptors();
    plat::FileFaults faults;
    faults.fail_rename = true;
    plat::set_file_faults(faults);
    EXPECT_NE(replace_tank(false), plat::FileError::None);
    plat::clear_file_faults();
    EXPECT_EQ(open_descriptors(), descriptors) << "the new file's lock was left open";
    EXPECT_EQ(read(tank_), "old");
    EXPECT_EQ(status_in_child(tank_), Status::InUse);
    held.release();
    EXPECT_EQ(status_in_child(tank_), Status::Locked);
}

// A new file that cannot take the lock is not renamed over a locked one: the file at the path
// would be left unlocked.
TEST_F(FileLockTest, NewFileThatCannotBeLocked_DoesNotReplaceALockedOne) {
    plat::FileLock held = plat::FileLock::lock(tank_);
    const std::string temp = dir_ + "/~LM12345-1-1.tmp";
    write(temp, "new");
    const plat::FileLock other = plat::FileLock::lock(temp);
    ASSERT_EQ(other.status(), Status::Locked);
    EXPECT_NE(plat::finish_replace(temp, tank_), plat::FileError::None);
    EXPECT_EQ(read(tank_), "old");
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(status_in_child(tank_), Status::InUse);
}

// A lock taken on an open file holds that file against every other opener; a file that left its
// path before the lock was granted counts as in use.
TEST_F(FileLockTest, LockOnAnOpenFile_HoldsThatFile_AndRefusesOneThatLeftItsPath) {
    auto opened = plat::File::open(tank_, plat::OpenMode::Read);
    ASSERT_TRUE(opened);
    {
        const plat::FileLock held = plat::FileLock::lock(*opened, tank_);
        EXPECT_EQ(held.status(), Status::Locked);
        EXPECT_EQ(status_in_child(tank_), Status::InUse);
        EXPECT_EQ(plat::FileLock::lock(tank_).status(), Status::InUse);
    }
    opened.reset();  // the lock stays with the open file until its last descriptor is closed
    EXPECT_EQ(status_in_child(tank_), Status::Locked);

    opened = plat::File::open(tank_, plat::OpenMode::Read);
    ASSERT_TRUE(opened);
    {
        const plat::FileLock other = plat::FileLock::lock(tank_);
        EXPECT_EQ(plat::FileLock::lock(*opened, tank_).status(), Status::InUse);
    }
    write(dir_ + "/new.lmn", "new");
    fs::rename(dir_ + "/new.lmn", tank_);
    EXPECT_EQ(plat::FileLock::lock(*opened, tank_).status(), Status::InUse);
}

}  // namespace
