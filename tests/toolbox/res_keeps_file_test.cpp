// A resource file stays what the keeper made it: written back through a symbolic link, the link
// stays and the file it names is written, with its mode and group; a file that may not be written
// is told as such (write-protected, locked, no permission), never as a full disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "res_fixture.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"

using toolbox::Four_CC;
using toolbox::Get_Res_Error;
using toolbox::Map_Os_Error;
using toolbox::Mem_Handle;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResWriteBatch;
using toolbox::Touch_LMCh_Res;
using toolbox::Update_Res_File;

namespace {

using namespace restest;
namespace fs = std::filesystem;
constexpr Res_Type kData = Four_CC("FshI");
constexpr Res_Type kMarker = Four_CC("LMCh");

// The message codes of the write protections and of a full disk.
constexpr i16 kDiskWriteProtected = 74;
constexpr i16 kFileLocked = 75;
constexpr i16 kNoWritePermission = 77;
constexpr i16 kDiskFull = 47;
constexpr i16 kHardLinks = 41;
constexpr i16 kNoFolderPermission = 42;

using ResKeepsFile = ResTest;

mode_t mode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST_F(ResKeepsFile, AWriteBackThroughALink_WritesTheFileItNames_KeepingItsMode) {
    struct Layout {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link (in the folder) -> held
    };
    const std::string real = "data/real.lmn";
    const Layout layouts[] = {
        {"absolute link", {{"keep/tank.lmn", "@data/real.lmn"}}},
        {"relative link", {{"keep/tank.lmn", "../data/real.lmn"}}},
        {"chain", {{"keep/tank.lmn", "../other/step.lmn"}, {"other/step.lmn", "@data/real.lmn"}}},
    };
    struct Store {
        const char* what;
        std::function<bool(i16 file)> store;
    };
    const Store stores[] = {
        {"a rewrite", [](i16 f) { return Update_Res_File(f) == 1; }},
        {"a rewrite in the background",
         [](i16 f) {
             ResWriteBatch batch(f);
             return batch.commit_in_background() && toolbox::Settle_Res_File(f);
         }},
        {"appends in place",
         [](i16) {
             for (const u16 id : {200, 201}) {
                 Mem_Handle h = toolbox::Get_Res(kData, id);
                 if (h == nullptr || toolbox::Mark_And_Write_Res(h) != 0) return false;
             }
             return true;
         }},
    };
    for (const Layout& layout : layouts) {
        for (const Store& store : stores) {
            for (const mode_t mode : {0600, 0640}) {
                SCOPED_TRACE(std::string(layout.what) + ", " + store.what + ", mode " +
                             std::to_string(mode));
                toolbox::Close_Res_Manager();
                toolbox::Init_Res_Manager();
                for (const char* folder : {"data", "keep", "other"}) fs::remove_all(path(folder));
                fs::create_directories(path("data"));
                const i16 made = fresh(real);
                add(kData, 200, {1, 2, 3});
                ASSERT_EQ(Update_Res_File(made), 1);
                toolbox::Close_Res_File(made);
                ASSERT_EQ(::chmod(path(real).c_str(), mode), 0);
                for (const auto& [link, held] : layout.links) {
                    fs::create_directories(fs::path(path(link)).parent_path());
                    fs::create_symlink(held[0] == '@' ? path(held.substr(1)) : held, path(link));
                }
                const i16 f = toolbox::Open_Res_File(path("keep/tank.lmn"));
                ASSERT_GE(f, 0);
                add(kData, 201, {4, 5});
                Mem_Handle changed = toolbox::Get_Res(kData, 200);
                ASSERT_NE(changed, nullptr);
                (*changed)[0] = 9;
                ASSERT_EQ(toolbox::Mark_Res_Changed(changed), 0);
                ASSERT_TRUE(store.store(f));
                toolbox::Close_Res_File(f);
                ASSERT_EQ(Get_Res_Error(), 0);
                for (const auto& [link, held] : layout.links)
                    EXPECT_TRUE(fs::is_symlink(path(link))) << link;
                const auto contents = stored(real);
                ASSERT_TRUE(contents);
                EXPECT_EQ(contents->at({kData, 200}), (Bytes{9, 2, 3}));
                EXPECT_EQ(contents->at({kData, 201}), (Bytes{4, 5}));
                EXPECT_EQ(mode_of(path(real)), mode);
                for (const char* folder : {"data", "keep", "other"}) {
                    if (fs::exists(path(folder))) {
                        EXPECT_FALSE(temporaries_in(path(folder)));
                    }
                }
            }
        }
    }
}

// Runs `work` as an unprivileged user when this process is root (permission bits stop no write
// of root's), so that a file the user may not write refuses it for real.
template <class Work>
void as_unprivileged_user(Work work) {
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    work();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
}

// The marker's write is the test that a file can be written: each way it cannot be is told by
// its own message, and the file stays as it was.
TEST_F(ResKeepsFile, AFileThatMayNotBeWritten_IsToldWhyNotAsAFullDisk) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);  // the unprivileged user may look in
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> prepare;
        std::optional<plat::FileError> injected;  // every write fails so
        i16 code;
        bool unprivileged = false;  // run as a user whom permission bits stop
        // The marker is written in place, so only the write-back (a file made beside) fails.
        bool marker_written = false;
    };
    const Case cases[] = {
        {"no permission (injected)", nullptr, plat::FileError::Access, kNoWritePermission},
        {"locked or immutable (injected)", nullptr, plat::FileError::Locked, kFileLocked},
        {"a read-only volume (injected)", nullptr, plat::FileError::ReadOnlyVolume,
         kDiskWriteProtected},
        {"a full disk (injected)", nullptr, plat::FileError::NoSpace, kDiskFull},
        {"a file of two names",
         [&](const std::string& file) { ASSERT_TRUE(plat::link_file(file, file + ".2")); },
         std::nullopt, kHardLinks},
        {"a file only readable", [](const std::string& file) { ::chmod(file.c_str(), 0444); },
         std::nullopt, kNoWritePermission, true},
        {"a writable file in a folder only readable",
         [](const std::string& file) {
             ::chmod(file.c_str(), 0666);
             ::chmod(plat::folder_of(file).c_str(), 0555);
         },
         std::nullopt, kNoFolderPermission, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolbox::Close_Res_Manager();
        toolbox::Init_Res_Manager();
        fs::remove_all(path("item"));
        fs::create_directories(path("item"));
        ASSERT_EQ(::chmod(path("item").c_str(), 0777), 0);
        const std::string name = "item/f.fsh";
        const i16 made = fresh(name);
        add(kMarker, 128, {0x14, 0x3E});
        add(kData, 200, {1});
        ASSERT_EQ(Update_Res_File(made), 1);
        toolbox::Close_Res_File(made);
        ASSERT_EQ(::chmod(path(name).c_str(), 0644), 0);
        if (c.prepare) c.prepare(path(name));
        const Bytes before = read_file(path(name));
        const i16 f = toolbox::Open_Res_File(path(name));
        ASSERT_GE(f, 0);
        i16 touched = 0;
        bool stored = true;
        const auto touch = [&] {
            if (c.injected) {
                plat::FileFaults faults;
                faults.fail_writes_from = 0;
                faults.write_error = *c.injected;
                plat::set_file_faults(faults);
            }
            touched = Touch_LMCh_Res(f);
            // A write-back that fails tells the same.
            add(kData, 201, {2});
            stored = Update_Res_File(f) == 1;
            plat::clear_file_faults();
        };
        if (c.unprivileged) {
            as_unprivileged_user(touch);
        } else {
            touch();
        }
        EXPECT_EQ(touched, c.marker_written ? 0 : c.code);
        EXPECT_FALSE(stored);
        EXPECT_EQ(Map_Os_Error(Res_Write_Failure()), c.code);
        EXPECT_EQ(read_file(path(name)), before);
        toolbox::Close_Res_Manager();  // without a write-back
        toolbox::Init_Res_Manager();
    }
}

// A file opened from its descriptor is read and changed through it alone: the file its path
// comes to name meanwhile (a link turned to another file) is neither read nor written; a change
// that only a rewrite would store fails instead of replacing the file. A file already open and
// one of an older format are refused.
TEST_F(ResKeepsFile, AFileOpenedFromItsDescriptor_IsReadAndChangedThroughItAlone) {
    toolbox::Close_Res_File(stocked("real.rez"));
    const i16 other = fresh("other.rez");
    add(kData, 300, Bytes(8, 3));
    ASSERT_EQ(Update_Res_File(other), 1);
    toolbox::Close_Res_File(other);
    const std::string link = path("link.rez");
    fs::create_symlink(path("real.rez"), link);
    auto opened = plat::File::open(link, plat::OpenMode::ReadWrite);
    ASSERT_TRUE(opened);
    fs::remove(link);
    fs::create_symlink(path("other.rez"), link);
    const Bytes other_before = read_file(path("other.rez"));

    const i16 f = toolbox::Open_Res_File_On(std::move(*opened), link);
    ASSERT_GE(f, 0);
    EXPECT_EQ(data_of(toolbox::Get_Res(kData, 200)), Bytes(300, 200));
    EXPECT_EQ(toolbox::Get_Res(kData, 300), nullptr);
    {
        toolbox::ResTransaction change(f);
        add(kData, 210, Bytes(4, 9));
        EXPECT_TRUE(change.commit());
    }
    add(kData, 211, Bytes(4, 9));
    EXPECT_EQ(Update_Res_File(f), 0) << "the file was rewritten";
    toolbox::Close_Res_File(f);
    Get_Res_Error();
    EXPECT_EQ(read_file(path("other.rez")), other_before);
    EXPECT_EQ(fs::read_symlink(link), path("other.rez"));
    const auto real = stored("real.rez");
    ASSERT_TRUE(real);
    EXPECT_EQ(real->count({kData, 210}), 1u);
    EXPECT_EQ(real->count({kData, 211}), 0u);

    const i16 open = toolbox::Open_Res_File(path("real.rez"));
    ASSERT_GE(open, 0);
    auto again = plat::File::open(path("real.rez"), plat::OpenMode::Read);
    ASSERT_TRUE(again);
    EXPECT_EQ(toolbox::Open_Res_File_On(std::move(*again), path("real.rez")), -1);
    EXPECT_EQ(Get_Res_Error(), toolbox::kResFNotFound);
    toolbox::Close_Res_File(open);
    write_file(path("old.rez"), old_format_image({{kData, 200, "", Bytes(4, 1)}}, false));
    auto old = plat::File::open(path("old.rez"), plat::OpenMode::ReadWrite);
    ASSERT_TRUE(old);
    EXPECT_EQ(toolbox::Open_Res_File_On(std::move(*old), path("old.rez")), -1);
}

// Files opened from their descriptors are told apart by what they are: a second file opens beside
// the first, the first once more is refused, and each is found by its identity. A success leaves
// no error behind from the refusal before it. A path as long as a stored path may be is taken;
// one character more is refused.
TEST_F(ResKeepsFile, FilesOpenedFromDescriptors_AreToldApartByWhatTheyAre) {
    toolbox::Close_Res_File(stocked("real.rez"));
    toolbox::Close_Res_File(stocked("other.rez"));
    auto open_on = [](const std::string& file, std::string_view named) {
        auto opened = plat::File::open(file, plat::OpenMode::Read);
        EXPECT_TRUE(opened) << file;
        return opened ? toolbox::Open_Res_File_On(std::move(*opened), named) : i16{-1};
    };
    const i16 real = open_on(path("real.rez"), path("real.rez"));
    ASSERT_GE(real, 0);
    EXPECT_EQ(open_on(path("real.rez"), path("real.rez")), -1);
    const i16 other = open_on(path("other.rez"), path("other.rez"));
    ASSERT_GE(other, 0);
    EXPECT_EQ(Get_Res_Error(), 0);
    const auto real_identity = plat::file_identity(path("real.rez"));
    const auto other_identity = plat::file_identity(path("other.rez"));
    ASSERT_TRUE(real_identity && other_identity);
    EXPECT_EQ(toolbox::Find_Open_Res_File(*real_identity), real);
    EXPECT_EQ(toolbox::Find_Open_Res_File(*other_identity), other);

    // The folder's path and a name that makes the whole exactly the longest path kept.
    const std::string folder = path("");
    ASSERT_LT(folder.size() + 1, toolbox::kMaxPathLength);
    const std::string longest = folder + std::string(toolbox::kMaxPathLength - folder.size(), 'n');
    toolbox::Close_Res_File(stocked(longest.substr(folder.size())));
    const i16 kept = open_on(longest, longest);
    EXPECT_GE(kept, 0);
    toolbox::Close_Res_File(kept);
    EXPECT_EQ(open_on(longest, longest + "n"), -1);
    toolbox::Close_Res_File(real);
    toolbox::Close_Res_File(other);
}

}  // namespace
