// A replaced file stays what it was: links stay links, mode and group are kept, and a file with
// several names (hard links) is refused rather than split. Every way of replacing a file is tried.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_copy.h"

namespace {

namespace fs = std::filesystem;

// One way of replacing the file at a path with new bytes; the error it reports.
struct Replacer {
    const char* name;
    std::function<plat::FileError(const std::string& path, const std::string& bytes)> replace;
};

plat::FileError through_temp(const std::string& path, const std::string& bytes) {
    plat::FileError error = plat::FileError::None;
    const auto target = plat::replace_target(path, &error);
    if (!target) return error;
    const std::string temp = plat::folder_of(*target) + "~LMtest.tmp";
    auto file = plat::create_temp(temp, *target, &error);
    if (!file) return error;
    if (!file->write_at(0, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
        return file->last_error();
    return plat::commit_replace(*file, temp, *target);
}

class Replace : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lumarind-replace-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        source_ = dir_ + "/source/new.bin";
        fs::create_directories(dir_ + "/source");
        write(source_, "new", 0644);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void write(const std::string& path, const std::string& text, mode_t mode) {
        fs::create_directories(fs::path(path).parent_path());
        fs::remove(path);
        auto f = plat::File::create_new(path);
        ASSERT_TRUE(f) << path;
        ASSERT_TRUE(f->write_at(0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    static std::string read(const std::string& path) {
        const auto bytes = plat::read_file_bytes(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }
    static struct stat status(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st;
    }
    // Every entry under the test folder, as paths relative to it.
    std::vector<std::string> entries() const {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            found.push_back(e.path().lexically_relative(dir_).string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<Replacer> replacers() const {
        return {
            {"create_temp + commit_replace", through_temp},
            {"write_file_atomically",
             [](const std::string& path, const std::string& bytes) {
                 return plat::write_file_atomically(path, bytes) ? plat::FileError::None
                                                                 : plat::FileError::Other;
             }},
            {"copy_file_replacing",
             [this](const std::string& path, const std::string&) {
                 return plat::copy_file_replacing(source_, path);
             }},
        };
    }

    std::string dir_;
    std::string source_;  // holds "new", the bytes every replacer writes
};

// A copy made new holds the source's bytes with its permission bits and the owner's write bit;
// one that cannot be finished leaves nothing at the path, and a file there is never written over.
TEST_F(Replace, ANewCopy_IsWholeWithTheSourcesBits_OrNotThere) {
    ASSERT_EQ(::chmod(source_.c_str(), 0440), 0);
    const std::string copy = dir_ + "/copy.bin";
    ASSERT_EQ(plat::copy_file_new(source_, copy), plat::FileError::None);
    EXPECT_EQ(read(copy), "new");
    EXPECT_EQ(status(copy).st_mode & 07777, 0640u);
    EXPECT_EQ(plat::copy_file_new(source_, copy), plat::FileError::Exists);

    const std::string unsynced = dir_ + "/unsynced.bin";
    plat::FileFaults faults;
    faults.fail_sync = true;
    plat::set_file_faults(faults);
    EXPECT_NE(plat::copy_file_new(source_, unsynced), plat::FileError::None);
    plat::clear_file_faults();
    EXPECT_FALSE(fs::exists(unsynced));
}

TEST_F(Replace, ALinkStaysALink_ItsFileIsReplaced) {
    struct Layout {
        const char* what;
        const char* opened;                                      // the path given to the replacer
        std::vector<std::pair<const char*, const char*>> links;  // link -> what it holds
    };
    const std::string real = "data/real.lmn";
    const Layout layouts[] = {
        {"no link", "data/real.lmn", {}},
        {"absolute link", "keep/tank.lmn", {{"keep/tank.lmn", "@/data/real.lmn"}}},
        {"relative link", "keep/tank.lmn", {{"keep/tank.lmn", "../data/real.lmn"}}},
        {"relative link through ./", "keep/tank.lmn", {{"keep/tank.lmn", "../data/./real.lmn"}}},
        {"chain",
         "keep/tank.lmn",
         {{"keep/tank.lmn", "../other/step.lmn"}, {"other/step.lmn", "@/data/real.lmn"}}},
    };
    for (const Replacer& r : replacers()) {
        for (const Layout& l : layouts) {
            SCOPED_TRACE(std::string(r.name) + ", " + l.what);
            fs::remove_all(dir_ + "/data");
            fs::remove_all(dir_ + "/keep");
            fs::remove_all(dir_ + "/other");
            write(dir_ + "/" + real, "old", 0644);
            for (const auto& [link, to] : l.links) {
                fs::create_directories(fs::path(dir_ + "/" + link).parent_path());
                const std::string held = to[0] == '@' ? dir_ + (to + 1) : std::string(to);
                fs::create_symlink(held, dir_ + "/" + link);
            }
            const auto before = entries();
            EXPECT_EQ(r.replace(dir_ + "/" + l.opened, "new"), plat::FileError::None);
            EXPECT_EQ(read(dir_ + "/" + real), "new");
            for (const auto& [link, to] : l.links)
                EXPECT_TRUE(fs::is_symlink(dir_ + "/" + link)) << link;
            EXPECT_EQ(entries(), before);  // nothing left beside, nothing made
        }
    }
}

TEST_F(Replace, ModeAndGroupAreKept_ANewFileTakesTheUmask) {
    // A group the process may give a file: as root any, else one of its own other than its first.
    gid_t other_group = 0;
    bool can_change_group = false;
    if (::geteuid() == 0) {
        other_group = 65534;
        can_change_group = true;
    } else {
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i) {
            if (groups[i] != ::getegid()) {
                other_group = groups[i];
                can_change_group = true;
            }
        }
    }
    const std::string path = dir_ + "/data/real.lmn";
    for (const Replacer& r : replacers()) {
        for (const mode_t mode : {0600, 0640, 0604}) {
            SCOPED_TRACE(std::string(r.name) + ", mode " + std::to_string(mode));
            write(path, "old", mode);
            if (can_change_group) {
                ASSERT_EQ(::chown(path.c_str(), -1, other_group), 0);
            }
            const struct stat before = status(path);
            EXPECT_EQ(r.replace(path, "new"), plat::FileError::None);
            const struct stat after = status(path);
            EXPECT_EQ(read(path), "new");
            EXPECT_EQ(after.st_mode & 07777, mode);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_uid, before.st_uid);
        }
    }
    // A file made new: 0666 less the umask (copy_file_replacing gives it the source's bits).
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const Replacer& r : replacers()) {
        SCOPED_TRACE(r.name);
        fs::remove(path);
        EXPECT_EQ(r.replace(path, "new"), plat::FileError::None);
        const mode_t expected = std::string(r.name) == "copy_file_replacing"
                                    ? status(source_).st_mode & 07777
                                    : 0666 & ~mask;
        EXPECT_EQ(status(path).st_mode & 07777, expected);
    }
}

// A user who is not root replaces a file of another owner in a folder the user may write: the new
// file is the user's and keeps the old one's mode and group, a group the user is in. Root runs it,
// in a child process that becomes that user.
TEST_F(Replace, AnotherOwnersFile_ReplacedByAnotherUser_KeepsItsGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can become another user";
    constexpr uid_t kUser = 65534;
    constexpr gid_t kUsersOtherGroup = 4242;
    const std::string path = dir_ + "/data/real.lmn";
    for (const Replacer& r : replacers()) {
        SCOPED_TRACE(r.name);
        write(path, "old", 0664);
        ASSERT_EQ(::chown(path.c_str(), 0, kUsersOtherGroup), 0);
        ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);
        ASSERT_EQ(::chmod((dir_ + "/data").c_str(), 0777), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const gid_t groups[] = {kUsersOtherGroup};
            const bool became =
                ::setgroups(1, groups) == 0 && ::setgid(kUser) == 0 && ::setuid(kUser) == 0;
            _exit(became && r.replace(path, "new") == plat::FileError::None ? 0 : 1);
        }
        int ended = 0;
        ASSERT_EQ(::waitpid(child, &ended, 0), child);
        ASSERT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << "the user's replacement failed";
        const struct stat after = status(path);
        EXPECT_EQ(read(path), "new");
        EXPECT_EQ(after.st_uid, kUser);
        EXPECT_EQ(after.st_gid, kUsersOtherGroup);
        EXPECT_EQ(after.st_mode & 07777, 0664u);
    }
}

// A file of several names is refused: replaced, one name would go on alone and the others keep
// the old content.
TEST_F(Replace, AFileOfSeveralNamesIsRefused_EveryNameKeepsItsContent) {
    const std::string path = dir_ + "/data/real.lmn";
    const std::string second = dir_ + "/data/second.lmn";
    const std::string link = dir_ + "/keep/tank.lmn";
    for (const Replacer& r : replacers()) {
        for (const std::string& opened : {path, link}) {
            SCOPED_TRACE(std::string(r.name) + ", " + opened);
            fs::remove_all(dir_ + "/data");
            fs::remove_all(dir_ + "/keep");
            write(path, "old", 0644);
            ASSERT_TRUE(plat::link_file(path, second));
            fs::create_directories(dir_ + "/keep");
            fs::create_symlink(path, link);
            const auto before = entries();
            EXPECT_NE(r.replace(opened, "new"), plat::FileError::None);
            EXPECT_EQ(read(path), "old");
            EXPECT_EQ(read(second), "old");
            EXPECT_EQ(status(path).st_ino, status(second).st_ino);
            EXPECT_EQ(entries(), before);
        }
    }
    plat::FileError error = plat::FileError::None;
    EXPECT_FALSE(plat::replace_target(link, &error));
    EXPECT_EQ(error, plat::FileError::Linked);
    EXPECT_EQ(plat::last_file_failure(), plat::FileError::Linked);
}

// A file the process may not write keeps its protection: a rename would pass it.
TEST_F(Replace, AFileThatMayNotBeWrittenIsRefused) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const std::string path = dir_ + "/real.lmn";
    const bool root = ::geteuid() == 0;
    for (const Replacer& r : replacers()) {
        SCOPED_TRACE(r.name);
        write(path, "old", 0444);
        ASSERT_EQ(::chmod(source_.c_str(), 0644), 0);
        ASSERT_EQ(::chmod((dir_ + "/source").c_str(), 0755), 0);
        // Root's writes pass permission bits: the check runs as an unprivileged user.
        if (root) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        const plat::FileError error = r.replace(path, "new");
        plat::FileError why = plat::FileError::None;
        const bool followed = plat::replace_target(path, &why).has_value();
        if (root) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_NE(error, plat::FileError::None);
        EXPECT_FALSE(followed);
        EXPECT_EQ(why, plat::FileError::Access);
        EXPECT_EQ(read(path), "old");
        EXPECT_EQ(entries(), (std::vector<std::string>{"real.lmn", "source", "source/new.bin"}));
    }
}

// A file in a folder the process may not write is writable itself: the replacement is refused
// for the folder's sake, and says so.
TEST_F(Replace, AFolderThatMayNotBeWrittenIsToldAsTheFolders) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const std::string path = dir_ + "/shut/real.lmn";
    write(path, "old", 0666);
    ASSERT_EQ(::chmod((dir_ + "/shut").c_str(), 0555), 0);
    const bool root = ::geteuid() == 0;
    for (const Replacer& r : replacers()) {
        SCOPED_TRACE(r.name);
        if (root) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        plat::clear_last_file_failure();
        const plat::FileError error = r.replace(path, "new");
        const plat::FileError why = plat::last_file_failure();
        plat::FileError made = plat::FileError::None;
        const bool created = plat::File::create_new(dir_ + "/shut/other", &made).has_value();
        if (root) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_NE(error, plat::FileError::None);
        EXPECT_EQ(why, plat::FileError::FolderAccess);
        EXPECT_FALSE(created);
        EXPECT_EQ(made, plat::FileError::FolderAccess);
        EXPECT_EQ(read(path), "old");
    }
    ASSERT_EQ(::chmod((dir_ + "/shut").c_str(), 0755), 0);
}

TEST_F(Replace, ReplaceTarget_FollowsLinksToWhereTheyLead) {
    fs::create_directories(dir_ + "/a/b");
    fs::create_symlink("b/../../loop2", dir_ + "/a/loop1");
    fs::create_symlink("a/loop1", dir_ + "/loop2");
    fs::create_symlink("nowhere/new.lmn", dir_ + "/a/dangling");
    fs::create_symlink("circle", dir_ + "/circle");
    plat::FileError error = plat::FileError::None;
    // Links that lead round in a loop, as the last step or on the way, are told as a loop.
    EXPECT_FALSE(plat::replace_target(dir_ + "/a/loop1", &error));
    EXPECT_EQ(error, plat::FileError::LinkLoop);
    error = plat::FileError::None;
    EXPECT_FALSE(plat::replace_target(dir_ + "/circle/x.lmn", &error));
    EXPECT_EQ(error, plat::FileError::LinkLoop);
    std::ofstream(dir_ + "/a/file") << "a file, no folder";
    error = plat::FileError::None;
    EXPECT_FALSE(plat::replace_target(dir_ + "/a/file/x.lmn", &error));
    EXPECT_NE(error, plat::FileError::None);
    // A link to a file not made yet: the replacement makes it where the link leads.
    EXPECT_EQ(plat::replace_target(dir_ + "/a/dangling"), dir_ + "/a/nowhere/new.lmn");
    EXPECT_EQ(plat::replace_target(dir_ + "/a/none.lmn"), dir_ + "/a/none.lmn");
    fs::create_symlink("n", dir_ + "/a/short");  // a target of one byte
    EXPECT_EQ(plat::replace_target(dir_ + "/a/short", &error), dir_ + "/a/n");
    EXPECT_EQ(error, plat::FileError::None);  // the earlier failure is not told again
}

}  // namespace
