// Platform files: case-insensitive names, atomic replacement, injected failures, free space.
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tests/common/temp_folder.h"

namespace {

class PlatFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-file-");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        plat::clear_file_faults();
        std::filesystem::remove_all(dir_);
    }
    void make(const std::string& rel, std::string_view text) {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + rel).parent_path());
        auto f = plat::File::create_new(dir_ + "/" + rel);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->write_at(0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
    }
    std::string read(const std::string& path) {
        const auto bytes = plat::read_file_bytes(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }
    std::string dir_;
};

TEST_F(PlatFile, ResolveInFolder_IgnoresCaseAndAcceptsBothSeparators) {
    make("Items/Fish.REZ", "x");
    make("exact.rez", "x");
    make("EXACT.rez", "y");
    struct Case {
        const char* name;
        const char* expected;  // relative to the folder; null when nothing matches
    } cases[] = {
        {"items/fish.rez", "Items/Fish.REZ"},
        {"ITEMS\\fish.rez", "Items/Fish.REZ"},
        {"./Items//FISH.rez", "Items/Fish.REZ"},
        {"exact.rez", "exact.rez"},  // an exact match wins
        {"Exact.rez", "EXACT.rez"},  // else the first in byte order
        {"items/none.rez", nullptr},
        {"none/fish.rez", nullptr},
    };
    for (const Case& c : cases) {
        const auto found = plat::resolve_in_folder(dir_, c.name);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << c.name;
        } else {
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(std::filesystem::path(*found).lexically_normal(),
                      std::filesystem::path(dir_ + "/" + c.expected).lexically_normal())
                << c.name;
        }
    }
}

TEST_F(PlatFile, CommitReplace_ReplacesOnlyWhenEveryStepSucceeds) {
    const std::string target = dir_ + "/target";
    const std::string temp = dir_ + "/~tmp";
    make("target", "old");
    for (int failing = 0; failing < 3; ++failing) {
        plat::FileFaults faults;
        if (failing == 0) faults.fail_write_at = 0;
        if (failing == 1) faults.fail_sync = true;
        if (failing == 2) faults.fail_rename = true;
        plat::set_file_faults(faults);
        auto f = plat::create_temp(temp, target);
        ASSERT_TRUE(f);
        const uint8_t data[] = {'n', 'e', 'w'};
        if (f->write_at(0, data)) {
            EXPECT_NE(plat::commit_replace(*f, temp, target), plat::FileError::None);
        } else {
            EXPECT_EQ(f->last_error(), plat::FileError::NoSpace);
            plat::remove_file(temp);
        }
        EXPECT_EQ(read(target), "old") << failing;
        EXPECT_FALSE(plat::file_exists(temp)) << failing;
    }
    plat::clear_file_faults();
    make("~tmp", "stale");  // a leftover temporary file is replaced, not written through
    auto f = plat::create_temp(temp, target);
    ASSERT_TRUE(f);
    const uint8_t data[] = {'n', 'e', 'w'};
    ASSERT_TRUE(f->write_at(0, data));
    EXPECT_EQ(plat::commit_replace(*f, temp, target), plat::FileError::None);
    EXPECT_EQ(read(target), "new");
    EXPECT_FALSE(plat::file_exists(temp));
}

TEST_F(PlatFile, CreateTemp_ReplacesWhateverHoldsTheName_NeverWritesThrough) {
    const std::string temp = dir_ + "/~tmp";
    const std::string other = dir_ + "/other";
    enum class Leftover { None, File, LinkToFile, DanglingLink, LinkToFolder };
    const Leftover cases[] = {Leftover::None, Leftover::File, Leftover::LinkToFile,
                              Leftover::DanglingLink, Leftover::LinkToFolder};
    for (const Leftover leftover : cases) {
        std::filesystem::remove_all(other);
        switch (leftover) {
        case Leftover::None: break;
        case Leftover::File: make("~tmp", "stale"); break;
        case Leftover::LinkToFile:
            make("other", "theirs");
            std::filesystem::create_symlink(other, temp);
            break;
        case Leftover::DanglingLink: std::filesystem::create_symlink(other, temp); break;
        case Leftover::LinkToFolder:
            std::filesystem::create_directory(other);
            std::filesystem::create_directory_symlink(other, temp);
            break;
        }
        const int at = static_cast<int>(leftover);
        plat::FileError error = plat::FileError::None;
        auto f = plat::create_temp(temp, dir_ + "/target", &error);
        ASSERT_TRUE(f) << at;
        const uint8_t data[] = {'n', 'e', 'w'};
        ASSERT_TRUE(f->write_at(0, data)) << at;
        f->close();
        EXPECT_FALSE(std::filesystem::is_symlink(temp)) << at;
        EXPECT_EQ(read(temp), "new") << at;
        // Whatever a link pointed at is left as it was.
        if (leftover == Leftover::LinkToFile) {
            EXPECT_EQ(read(other), "theirs");
        } else if (leftover == Leftover::DanglingLink) {
            EXPECT_FALSE(std::filesystem::exists(other));
        } else if (leftover == Leftover::LinkToFolder) {
            EXPECT_TRUE(std::filesystem::is_empty(other));
        }
        ASSERT_TRUE(plat::remove_file(temp)) << at;
    }
}

TEST_F(PlatFile, CreateTemp_ReportsWhyItFailed) {
    plat::FileError error = plat::FileError::None;
    EXPECT_FALSE(plat::create_temp(dir_ + "/none/~tmp", dir_ + "/none/target", &error));
    EXPECT_EQ(error, plat::FileError::NotFound);
    std::filesystem::create_directory(dir_ + "/~dir");  // a folder of that name is not removed
    EXPECT_FALSE(plat::create_temp(dir_ + "/~dir", dir_ + "/target", &error));
    EXPECT_NE(error, plat::FileError::None);
    EXPECT_NE(error, plat::FileError::Exists);  // why the name could not be freed
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/~dir"));
    EXPECT_TRUE(plat::create_temp(dir_ + "/~tmp", dir_ + "/target", &error));
    EXPECT_EQ(error, plat::FileError::None);
}

TEST_F(PlatFile, CreateNew_RefusesAnExistingFile_OpenRefusesFolders) {
    make("a", "x");
    plat::FileError error;
    EXPECT_FALSE(plat::File::create_new(dir_ + "/a", &error));
    EXPECT_EQ(error, plat::FileError::Exists);
    EXPECT_TRUE(plat::File::create_new(dir_ + "/b", &error));
    EXPECT_EQ(error, plat::FileError::None);
    EXPECT_FALSE(plat::File::open(dir_, plat::OpenMode::Read));
    EXPECT_FALSE(plat::File::open(dir_ + "/none", plat::OpenMode::Read, &error));
    EXPECT_EQ(error, plat::FileError::NotFound);
    plat::clear_last_file_failure();
    EXPECT_FALSE(plat::File::open(dir_, plat::OpenMode::Read, &error));
    EXPECT_EQ(error, plat::FileError::Other);
    EXPECT_EQ(plat::last_file_failure(), plat::FileError::Other);
    auto f = plat::File::open(dir_ + "/a", plat::OpenMode::Read, &error);
    EXPECT_EQ(error, plat::FileError::None);
    ASSERT_TRUE(f);
    uint8_t two[2];
    EXPECT_FALSE(f->read_at(0, two));  // a short read is a failure
}

// A second descriptor of an open file, when the process has none left, is no file: nothing is
// handed back that a later read or write would find closed.
TEST_F(PlatFile, Duplicate_WithNoDescriptorLeft_IsRefused) {
    make("a", "x");
    auto f = plat::File::open(dir_ + "/a", plat::OpenMode::Read);
    ASSERT_TRUE(f);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    std::vector<int> taken;
    rlimit low = before;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) taken.push_back(fd);
    const auto second = f->duplicate();
    for (const int fd : taken) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_FALSE(second);
    EXPECT_TRUE(f->duplicate());
}

// A FIFO or a device at a path is refused at once, for reading or writing, with no writer or
// reader at the other end: opening one would wait for good.
TEST_F(PlatFile, Open_RefusesAFifoOrADeviceWithoutWaiting) {
    const std::string fifo = dir_ + "/pipe.fsh";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null")}) {
        for (const plat::OpenMode mode : {plat::OpenMode::Read, plat::OpenMode::ReadWrite}) {
            SCOPED_TRACE(path);
            plat::FileError error = plat::FileError::None;
            EXPECT_FALSE(plat::File::open(path, mode, &error));
            EXPECT_EQ(error, plat::FileError::Other);
        }
    }
}

// An open file reopened for writing is the file itself, whatever its path names by now; a file
// that may not be written, as the fault makes one, is refused with the protection's error.
TEST_F(PlatFile, Reopen_OpensTheFileItselfAndTellsWhyWritingIsRefused) {
    make("a", "first");
    make("b", "other");
    auto a = plat::File::open(dir_ + "/a", plat::OpenMode::Read);
    ASSERT_TRUE(a);
    std::filesystem::rename(dir_ + "/b", dir_ + "/a");
    auto writable = a->reopen(plat::OpenMode::ReadWrite);
    ASSERT_TRUE(writable);
    EXPECT_EQ(writable->identity(), a->identity());
    EXPECT_NE(writable->identity(), plat::file_identity(dir_ + "/a"));
    const std::string text = "FIRST";
    ASSERT_TRUE(writable->write_at(0, {reinterpret_cast<const uint8_t*>(text.data()), 5}));
    uint8_t read_back[5];
    ASSERT_TRUE(a->read_at(0, read_back));
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(read_back), 5), "FIRST");
    EXPECT_EQ(read(dir_ + "/a"), "other");

    for (const plat::FileError refused :
         {plat::FileError::Access, plat::FileError::Locked, plat::FileError::ReadOnlyVolume}) {
        plat::FileFaults faults;
        faults.refuse_writes_to = a->identity();
        faults.write_refused = refused;
        plat::set_file_faults(faults);
        plat::FileError error = plat::FileError::None;
        EXPECT_FALSE(a->reopen(plat::OpenMode::ReadWrite, &error));
        EXPECT_EQ(error, refused);
        EXPECT_TRUE(a->reopen(plat::OpenMode::Read));
        EXPECT_TRUE(plat::File::open(dir_ + "/a", plat::OpenMode::ReadWrite));  // another file
        plat::clear_file_faults();
    }
}

// A truncation and a second name tell whether they were made.
TEST_F(PlatFile, TruncateAndLink_TellWhetherTheyWereDone) {
    make("a", "hello");
    auto f = plat::File::open(dir_ + "/a", plat::OpenMode::ReadWrite);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->truncate(2));
    EXPECT_EQ(read(dir_ + "/a"), "he");
    auto reader = plat::File::open(dir_ + "/a", plat::OpenMode::Read);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->truncate(1));  // a descriptor open for reading cannot shorten it
    EXPECT_NE(reader->last_error(), plat::FileError::None);
    EXPECT_EQ(read(dir_ + "/a"), "he");

    EXPECT_TRUE(plat::link_file(dir_ + "/a", dir_ + "/b"));
    EXPECT_EQ(read(dir_ + "/b"), "he");
    make("c", "other");
    EXPECT_FALSE(plat::link_file(dir_ + "/a", dir_ + "/c"));  // an existing name is kept
    EXPECT_EQ(read(dir_ + "/c"), "other");
    EXPECT_FALSE(plat::link_file(dir_ + "/none", dir_ + "/d"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/d"));
}

// A name made or replaced is made durable by syncing its folder, which is opened for it; a create
// or replace that failed leaves the folder alone. (The folder's opening is what a process can see
// of that sync.)
TEST_F(PlatFile, FinishingAWrite_SyncsTheFolderOnlyOnceTheNameIsMade) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir_.c_str(), IN_OPEN), 0);
    auto folder_opened = [&] {  // since the last call
        bool opened = false;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                if (e->len == 0) opened = true;  // the folder itself, not a file in it
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return opened;
    };
    const std::string temp = dir_ + "/~tmp";
    const std::string target = dir_ + "/target";
    struct Case {
        const char* what;
        bool create, fail_rename;
        plat::FileError result;
    } cases[] = {
        {"create", true, false, plat::FileError::None},
        {"create over an existing name", true, false, plat::FileError::Exists},
        {"replace", false, false, plat::FileError::None},
        {"replace failing", false, true, plat::FileError::Io},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make("~tmp", c.what);
        plat::FileFaults faults;
        faults.fail_rename = c.fail_rename;
        plat::set_file_faults(faults);
        folder_opened();
        EXPECT_EQ(c.create ? plat::finish_create(temp, target) : plat::finish_replace(temp, target),
                  c.result);
        EXPECT_EQ(folder_opened(), c.result == plat::FileError::None);
        plat::clear_file_faults();
    }
    ::close(watch);
}

// The injected rename failures: one at its index, or every one from an index on (0: all of them).
TEST_F(PlatFile, RenameFaults_FailTheRenamesTheyName) {
    const struct {
        const char* what;
        int64_t at, from;
        bool fails[3];  // renames 0, 1, 2
    } cases[] = {
        {"none", -1, -1, {false, false, false}},
        {"the second", 1, -1, {false, true, false}},
        {"every one", -1, 0, {true, true, true}},
        {"from the second on", -1, 1, {false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::FileFaults faults;
        faults.fail_rename_at = c.at;
        faults.fail_renames_from = c.from;
        plat::set_file_faults(faults);
        for (int i = 0; i < 3; ++i) {
            make("~tmp", "x");
            EXPECT_EQ(
                plat::finish_replace(dir_ + "/~tmp", dir_ + "/target") != plat::FileError::None,
                c.fails[i])
                << "rename " << i;
        }
        plat::clear_file_faults();
    }
}

// The injected full disk refuses a write that would make a file longer, and only such a write.
TEST_F(PlatFile, FullDiskFault_RefusesOnlyWritesThatGrowAFile) {
    make("a", "12345678");
    auto f = plat::File::open(dir_ + "/a", plat::OpenMode::ReadWrite);
    ASSERT_TRUE(f);
    plat::FileFaults faults;
    faults.disk_full_from = 0;
    plat::set_file_faults(faults);
    const uint8_t two[2] = {'x', 'y'};
    EXPECT_TRUE(f->write_at(2, two));  // inside
    EXPECT_TRUE(f->write_at(6, two));  // ending at the file's end
    EXPECT_FALSE(f->write_at(7, two));
    EXPECT_EQ(f->last_error(), plat::FileError::NoSpace);
    EXPECT_EQ(read(dir_ + "/a"), "12xy56xy");
}

TEST_F(PlatFile, FreeSpace_Is64BitsAndInjectable) {
    const auto real = plat::free_disk_space(dir_ + "/not-yet-made");
    ASSERT_TRUE(real);
    EXPECT_GT(*real, 0u);
    plat::FileFaults faults;
    faults.free_space = 5'000'000'000ull;
    plat::set_file_faults(faults);
    EXPECT_EQ(plat::free_disk_space(dir_), 5'000'000'000ull);
}

TEST_F(PlatFile, FolderOf_TakesBothSeparators) {
    EXPECT_EQ(plat::folder_of("a/b\\c.rez"), "a/b\\");
    EXPECT_EQ(plat::folder_of("c.rez"), "");
    EXPECT_EQ(plat::folder_of("/c.rez"), "/");
}

TEST(FolderList, SkipsEmptyEntriesSoNoneGluesOrNamesTheCurrentFolder) {
    using namespace std::string_view_literals;
    using List = std::vector<std::string_view>;
    const struct {
        std::string_view list;
        List expected;
    } cases[] = {
        {"", {}},
        {";", {}},
        {";;", {}},
        {"/a", {"/a"}},
        {"/a;/b", {"/a", "/b"}},
        {"/a;;/b", {"/a", "/b"}},
        {";/a", {"/a"}},
        {"/a;", {"/a"}},
        {"C:\\x y;/b", {"C:\\x y", "/b"}},
        // A zero byte would cut the path short: "/a\0x" would name "/a".
        {"/a\0x;/b"sv, {"/b"}},
        {"\0;/b;/a/f\0"sv, {"/b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::folder_list(c.list), c.expected) << c.list;
}

}  // namespace
