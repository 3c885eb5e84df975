// updater.so loaded as the updater program loads it, and the lumarind-update driver, over the
// generated "Updater.rez".
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <memory>

#include "platform/file.h"
#include "platform/gfx/png_writer.h"
#include "platform/module.h"
#include "platform/settings.h"
#include "tests/updater/updater_fixture.h"
#include "toolbox/draw/engine_palette.h"
#include "updater/rez_locator.h"
#include "updater/updater_api.h"
#include "updater/updater_commands.h"

using namespace toolbox;
using namespace updater;

namespace updater_test {
namespace {

// The fixture without the in-process registration: the library registers itself, and "Updater.rez"
// is the generated one.
class UpdaterLibraryTest : public UpdaterTest {
  protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        updater::Unregister_Updater();
        const auto key =
            plat::SettingsKey::open(plat::SettingsHive::LocalMachine, updater::kUpdaterKey);
        ASSERT_TRUE(key && key->write_text(updater::kHardDiskFolders, LUMARIND_DATA_DIR));
    }

    // The driver's standard output and exit status.
    struct DriverRun {
        std::string out;  // standard output: what was done
        std::string err;  // standard error: each refusal and its reason
        int status = -1;
    };
    // `environment` goes before the driver's command ("env NAME=VALUE ... ").
    DriverRun run_driver(const std::string& arguments, const std::string& environment = "") {
        const std::string err_file = path("driver.err");
        const std::string command =
            environment + std::string(DRIVER) + " " + arguments + " 2>" + err_file;
        FILE* pipe = popen(command.c_str(), "r");
        DriverRun run;
        std::array<char, 256> chunk{};
        while (pipe != nullptr && std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
            run.out += chunk.data();
        const int status = pipe != nullptr ? pclose(pipe) : -1;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(err_file);
        run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        return run;
    }
};

TEST_F(UpdaterLibraryTest, LoadedLibrary_ExaminesDrawsAndConvertsAFishFile) {
    plat::Module library = plat::Module::open(UPDATER_LIBRARY);
    ASSERT_TRUE(library.is_open()) << library.error();
    auto* reg = library.function<Updater_Register_Fn>("Register");
    auto* unreg = library.function<Updater_Void_Fn>("UnRegister");
    auto* open = library.function<Updater_Open_Fn>("Open");
    auto* close = library.function<Updater_Void_Fn>("Close");
    auto* update = library.function<Updater_Void_Fn>("Update");
    auto* list = library.function<Updater_List_Fn>("List");
    auto* picture = library.function<Updater_List_Picture_Fn>("ListPicture");
    ASSERT_TRUE(reg && unreg && open && close && update && list && picture);
    ASSERT_EQ(reg(0), 1);
    // The machine-wide guard: neither the library nor this process registers a second time.
    EXPECT_EQ(reg(0), 0);
    EXPECT_EQ(updater::Register_Updater(0), 0);

    const std::string f = write_old("guppy.fsh", old_fish_file());
    ASSERT_EQ(open(f.c_str()), 1);
    char answer[8] = {};
    EXPECT_EQ(list(300, 0, answer), 1);
    EXPECT_STREQ(answer, "YES");
    std::vector<u32> pixels(64 * 48, 0);
    const Updater_Picture_Target target{pixels.data(), 64, 48, 64};
    EXPECT_EQ(picture(200, 0, &target), 1);
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(close(), 1);
    // The converted file's preview is the generated guppy, kept for review in the build folder.
    ASSERT_EQ(open(f.c_str()), 1);
    ASSERT_EQ(picture(200, 0, &target), 1);
    const plat::Palette palette(Make_Engine_Colour_Table());
    plat::OwnedSurface snapshot(64, 48);
    int backdrop = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const u32 p = pixels[static_cast<size_t>(y * 64 + x)];
            const plat::Rgb rgb{static_cast<u8>(p >> 16), static_cast<u8>(p >> 8),
                                static_cast<u8>(p)};
            snapshot.view().at(x, y) = palette.nearest(rgb);
            EXPECT_EQ(palette[palette.nearest(rgb)], rgb);  // drawn in the preview palette
            backdrop += p == pixels[0];
        }
    }
    EXPECT_LT(backdrop, 64 * 48);  // not a blank picture
    EXPECT_TRUE(plat::write_png(SNAPSHOT_DIR "/updater-preview.png", snapshot.view(), palette));
    EXPECT_EQ(close(), 1);
    EXPECT_EQ(unreg(), 1);
    EXPECT_EQ(updater::Register_Updater(0), 1);  // the guard is free again
    updater::Unregister_Updater();
    // The generated "Updater.rez" gave the fish type its new pictures and frame sets.
    EXPECT_EQ(count(f, Four_CC("FAPC")), 0);
    EXPECT_GT(count(f, Four_CC("ELRA")), 0);
    EXPECT_EQ(resource(f, Four_CC("FshI"), 1280)->size(), 464u);
}

TEST_F(UpdaterLibraryTest, Driver_ConvertsEachFileAndReportsTheOnesItCannot) {
    const std::string fish = write_old("guppy.fsh", old_fish_file());
    const std::string tank = write_old("tank.lmn", old_aquarium_file());
    restest::write_file(path("junk.fsh"), Bytes(300, 7));
    DriverRun run = run_driver(fish + " " + tank + " " + path("junk.fsh"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(fish + ": of an older version: converted"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(tank + ": of an older version: converted"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("junk.fsh"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(path("junk.fsh") + ": not converted"), std::string::npos) << run.err;
    run = run_driver(fish + " " + tank);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(tank + ": up to date: nothing to do"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// A disk that fills up from one write or another of the run: the file is converted, or the
// conversion is refused saying that the disk is full (at the opening or in the conversion) and
// what is on disk: the file as it was, or in the current resource format (the opening converts
// an older one in place) with its data of the older version, which a run with room converts.
TEST_F(UpdaterLibraryTest, Driver_OnADiskThatFillsUp_ConvertsOrRefusesSaying_TheFileLeftOld) {
    bool conversion_refused = false;
    bool converted_by_opening = false;
    for (int from = 0; from < 20; ++from) {
        SCOPED_TRACE(testing::Message() << "disk full from write " << from);
        const std::string fish =
            write_old("guppy" + std::to_string(from) + ".fsh", old_fish_file());
        const auto old_bytes = plat::read_file_bytes(fish);
        const std::string converted = fish + ": of an older version: converted\n";
        DriverRun run = run_driver(fish, "env LD_PRELOAD=" DISK_FAULTS_PRELOAD
                                         " LUMARIND_TEST_DISK_FULL_FROM=" +
                                             std::to_string(from) + " ");
        if (run.status == 0) {
            EXPECT_EQ(run.out, converted);
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("lumarind-update: " + fish + ": not converted: ", 0), 0u)
            << run.err;
        // Whichever write it was, the keeper reads that the disk is full, not that the file is
        // of no use.
        EXPECT_NE(run.err.find("the disk is full"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("not a resource file"), std::string::npos) << run.err;
        if (run.err.find(": not converted: of an older version, ") != std::string::npos) {
            conversion_refused = true;
        }
        // What the keeper reads of the file is what is on disk: the opening converts the older
        // resource format in place, before the conversion that failed.
        if (plat::read_file_bytes(fish) == old_bytes) {
            EXPECT_NE(run.err.find("; the file is unchanged\n"), std::string::npos) << run.err;
        } else {
            converted_by_opening = true;
            EXPECT_NE(run.err.find("; the file is in the current resource format now (the "
                                   "opening converted it in place), its data still of the older "
                                   "version\n"),
                      std::string::npos)
                << run.err;
        }
        run = run_driver(fish);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, converted);
    }
    EXPECT_TRUE(conversion_refused) << "no full disk reached the conversion";
    EXPECT_TRUE(converted_by_opening) << "no full disk came after the opening's conversion";
}

}  // namespace
}  // namespace updater_test
