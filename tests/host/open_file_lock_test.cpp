// The engine locks the files it has open (the tank, an import source, an export's target), so
// that another opener is refused. A lock of the test's own stands in for another process: two
// locks on one file conflict within a process just as between two.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_lock.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"

namespace host_test {
namespace {

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kAlertBoxStop;
using lumarind_api::kListFish;
using Status = plat::FileLock::Status;

class OpenFileLockTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        write_rez_naming_codes();
        ASSERT_NE(register_engine(), 0);
    }
    // The text of the last stop alert since the messages were cleared.
    std::string stop_alert() const {
        std::string alert;
        for (const auto& m : pictures_->messages()) {
            if (m.message == HOST_MSG_ALERT && m.code == kAlertBoxStop) alert = m.text;
        }
        return alert;
    }
    static Status other_opener(const std::string& path) {
        return plat::FileLock::lock(path).status();
    }
    std::string fish_file(const std::string& name) {
        const std::string path = path_in_work(name);
        EXPECT_EQ(make_fish_file(path, {stored_fish("Ann", 'F', 1, 100 * 1440)}, 200 * 1440), "");
        return path;
    }
};

TEST_F(OpenFileLockTest, OpenTank_StaysLockedThroughItsWriteBacksUntilClosed) {
    const std::string tank = make_aquarium("tank.lmn");
    EXPECT_EQ(other_opener(tank), Status::Locked);
    const auto created = plat::file_identity(tank);
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    EXPECT_EQ(other_opener(tank), Status::InUse);
    // The opening's write-back replaces the file by a new one.
    ASSERT_TRUE(window_host_->pump_until([&] { return plat::file_identity(tank) != created; },
                                         test_support::kEventLimit));
    EXPECT_EQ(other_opener(tank), Status::InUse);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    EXPECT_EQ(other_opener(tank), Status::Locked);
}

TEST_F(OpenFileLockTest, FileThatAnotherOpenerHas_IsRefusedWithCode57AndLeftAsItWas) {
    const std::string held = make_aquarium("held.lmn");
    const std::string tank = make_aquarium("tank.lmn");
    const std::string fish = fish_file("ann.fsh");
    {
        const plat::FileLock other = plat::FileLock::lock(held);
        const std::string bytes = file_bytes(held);
        pictures_->clear_messages();
        EXPECT_EQ(api_.Open(aquarium_, held.c_str()), 0);
        EXPECT_EQ(stop_alert().rfind("code 57  ", 0), 0u) << stop_alert();
        pictures_->clear_messages();
        EXPECT_EQ(api_.New(aquarium_, held.c_str(), 640, 480), 0);
        EXPECT_EQ(stop_alert().rfind("code 57  ", 0), 0u) << stop_alert();
        EXPECT_EQ(file_bytes(held), bytes);
    }
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    {
        const plat::FileLock other = plat::FileLock::lock(fish);
        pictures_->clear_messages();
        EXPECT_LE(api_.OpenImport(aquarium_, fish.c_str()), 0);
        EXPECT_EQ(stop_alert().rfind("code 57  ", 0), 0u) << stop_alert();
    }
    const int32_t source = api_.OpenImport(aquarium_, fish.c_str());
    ASSERT_GT(source, 0);
    ASSERT_EQ(api_.Import(0, source, kListFish, 0), 1);
    api_.CloseImport(aquarium_, source);
    {
        const plat::FileLock other = plat::FileLock::lock(fish);
        const std::string bytes = file_bytes(fish);
        pictures_->clear_messages();
        EXPECT_EQ(api_.Export(aquarium_, 0, kListFish, 0, fish.c_str()), 0);
        EXPECT_EQ(stop_alert().rfind("code 57  ", 0), 0u) << stop_alert();
        EXPECT_EQ(file_bytes(fish), bytes);
        EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
    }
    EXPECT_EQ(api_.Export(aquarium_, 0, kListFish, 0, fish.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 0);
    ASSERT_EQ(api_.Close(aquarium_), 1);
}

TEST_F(OpenFileLockTest, ImportSource_IsLockedFromOpenImportToCloseImport) {
    const std::string tank = make_aquarium("tank.lmn");
    const std::string fish = fish_file("ann.fsh");
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    const int32_t source = api_.OpenImport(aquarium_, fish.c_str());
    ASSERT_GT(source, 0);
    EXPECT_EQ(other_opener(fish), Status::InUse);
    EXPECT_EQ(api_.CloseImport(aquarium_, source), 1);
    EXPECT_EQ(other_opener(fish), Status::Locked);
    ASSERT_EQ(api_.Close(aquarium_), 1);
}

// A new aquarium is held from its making until it is closed, whether it replaced a file or not,
// as an opened one is.
TEST_F(OpenFileLockTest, NewTank_IsLockedUntilClosed) {
    const std::string replaced = make_aquarium("replaced.lmn");
    for (const std::string& tank : {path_in_work("new.lmn"), replaced}) {
        SCOPED_TRACE(tank);
        ASSERT_EQ(api_.New(aquarium_, tank.c_str(), 640, 480), 1);
        EXPECT_EQ(other_opener(tank), Status::InUse);
        ASSERT_EQ(api_.Close(aquarium_), 1);
        EXPECT_EQ(other_opener(tank), Status::Locked);
    }
}

// A file that the opening refuses as no aquarium file is let go at once: another opener takes it.
TEST_F(OpenFileLockTest, FileRefusedAsNoAquarium_IsLetGo) {
    const std::string notes = path_in_work("notes.lmn");
    std::ofstream(notes) << "a keeper's notes\n";
    EXPECT_EQ(api_.Open(aquarium_, notes.c_str()), 0);
    EXPECT_EQ(other_opener(notes), Status::Locked);
}

// An import source that the program never closed is let go, with the tank, when the engine is
// unregistered.
TEST_F(OpenFileLockTest, ImportSourceLeftOpen_IsLetGoAtUnregistration) {
    const std::string tank = make_aquarium("tank.lmn");
    const std::string fish = fish_file("ann.fsh");
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    ASSERT_GT(api_.OpenImport(aquarium_, fish.c_str()), 0);
    EXPECT_EQ(other_opener(fish), Status::InUse);
    unregister_engine();
    EXPECT_EQ(other_opener(fish), Status::Locked);
    EXPECT_EQ(other_opener(tank), Status::Locked);
}

}  // namespace
}  // namespace host_test
