// The generator refuses a faulty source with a message that names it, leaves no file half written,
// and writes the same bytes on every run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/file.h"
#include "tests/content/data_files.h"
#include "tools/contentgen/generator.h"

namespace datatest {
namespace {

class GeneratorFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs of other checkouts on this machine apart.
        root_ = fs::temp_directory_path() /
                (std::string("contentgen-") + info->name() + "-" + std::to_string(::getpid()));
        fresh_copy();
    }
    // A fresh copy of the sources, and no output yet.
    void fresh_copy() {
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(content_dir(), root_ / "content", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces the first `from` in a source file by `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path path = root_ / "content" / file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        std::ofstream(path) << s;
    }

    fs::path root_;
};

TEST_F(GeneratorFaultTest, FaultsAreNamedAndNoFileIsLeftHalfWritten) {
    struct Fault {
        const char* file;
        const char* from;
        const char* to;
        const char* message;  // part of the error
    };
    const Fault kFaults[] = {
        {"species/species-00200-neon-tetra.json", "\"ja\": \"ネオンテトラ\"",
         "\"ja\": \"ネオンテトラネオンテトラネオンテトラネオンテトラ\"",
         "species 200 display name"},
        {"species/species-00200-neon-tetra.json", "\"births_per_year\": 4",
         "\"births_per_year\": 0", "species 200 birth rate"},
        {"foods/foods.json", "\"type_code\": 1,", "\"type_code\": 11,", "food 200 type code"},
        {"medicines/medicines.json", "\"cures\": [400, 403]", "\"cures\": []", "medicine 900"},
        {"templates/templates.json", "\"strength\": 200", "\"strength\": \"strong\"",
         "filter strength"},
        {"plants/plants.json", "\"variants\": [100, 80, 60]", "\"variants\": []", "plant 4200"},
    };
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.message);
        fresh_copy();
        edit(f.file, f.from, f.to);
        std::string error;
        const fs::path out = root_ / "data";
        EXPECT_FALSE(contentgen::generate(root_ / "content", out, error));
        EXPECT_NE(error.find(f.message), std::string::npos) << error;
        if (fs::exists(out)) {
            for (const auto& e : fs::recursive_directory_iterator(out)) {
                EXPECT_NE(e.path().extension(), ".part") << e.path();
            }
        }
    }
}

TEST_F(GeneratorFaultTest, GeneratedFilesAreTheSameBytesOnEveryRun) {
    // Two runs in this process (the second with other handle ids than the first, and the fish
    // drawn by the first) and the build's. The fish pictures are drawn on several threads: the
    // pattern and growth-stage files show that the order they finish in does not matter.
    for (const char* run : {"first", "second"}) {
        SCOPED_TRACE(run);
        std::string error;
        ASSERT_TRUE(contentgen::generate(root_ / "content", root_ / run, error)) << error;
        for (const char* file :
             {"lumarind.rez", "en/lumarind.rez", "fish-types/0200-neon-tetra.fty",
              "items/plants/cabomba.plt", "items/medicines/antifungal.med",
              "icons/hicolor/48x48/apps/lumarind.png", "pictures/splash.png",
              "pictures/toolbar/feed-down.png", "pictures/cursors/CRSR1000.png", "GP15000.rez",
              "kf.rez", "aw1.rez", "aw4bd.rez"}) {
            const auto again = plat::read_file_bytes((root_ / run / file).string());
            const auto built = plat::read_file_bytes((data_dir() / file).string());
            ASSERT_TRUE(again && built) << file;
            EXPECT_FALSE(again->empty()) << file;
            EXPECT_TRUE(*again == *built) << file << " differs from the build's copy";
        }
    }
}

}  // namespace
}  // namespace datatest
