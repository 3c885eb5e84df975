// Importing a backdrop or a gravel over the tank's own asks the keeper first, also when the tank's
// own is stored but cannot be read at that moment. The engine is linked in, so that the test can
// make memory run out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/lumarind_api.h"
#include "host/aquarium_exports.h"
#include "tank/aquarium_file.h"
#include "tests/host/linked_engine_fixture.h"
#include "tests/toolbox/res_fixture.h"
#include "toolbox/memory.h"

namespace {

namespace fs = std::filesystem;
using namespace lumarind_api;

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DecorQuestions : public host_test::LinkedEngineTest {
  protected:
    DecorQuestions() : LinkedEngineTest("lumarind-decor-questions-") {}

    // Imports the first item of `kind` from `path` (a bitmap or an item file): the export's result.
    int32_t import(const std::string& path, int32_t kind) {
        const int32_t source = OpenImport(aquarium_, path.c_str());
        EXPECT_GT(source, 0) << path;
        if (source <= 0) return 0;
        const int32_t done = Import(0, source, kind, 0);
        EXPECT_EQ(CloseImport(aquarium_, source), 1);
        return done;
    }

    int questions_asked() const {
        return static_cast<int>(std::count_if(
            pictures_->messages().begin(), pictures_->messages().end(), [](const auto& m) {
                return m.message == HOST_MSG_ALERT &&
                       (m.code == kAlertBoxQuestion || m.code == kAlertBoxQuestionGoOn);
            }));
    }
};

// The tank's own backdrop or gravel, imported once and read from the file again as the tank is
// opened, is stored. An import over it, with memory running out at any allocation (the look that
// tells a stored one from none among them), asks first; the keeper's "no" leaves the tank's file
// untouched and the import says that nothing was imported.
TEST_F(DecorQuestions, ADecorStoredButUnreadable_IsReplacedOnlyAfterAsking) {
    // Two bitmaps and two gravels: the tank's own, and another one offered over it.
    const auto bitmap = [&](const std::string& name, int shade) {
        const std::string path = (root_ / name).string();
        const restest::Bytes image = restest::bmp_image(
            8, 40, 30, 0, [&](int x, int y) { return static_cast<u8>(x * 3 + y + shade); });
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        return path;
    };
    const auto gravel = [&](const std::string& name) {
        const fs::path copy = root_ / ("copy-" + name);
        fs::copy_file(fs::path(LUMARIND_DATA_DIR) / "items" / "gravel" / name, copy);
        return copy.string();
    };
    struct Case {
        const char* what;
        std::string own, offered;
        int32_t kind;
    };
    const Case cases[] = {
        {"a backdrop", bitmap("wall.bmp", 0), bitmap("other.bmp", 100), kListBackdrop},
        {"a gravel", gravel("pebbles.grv"), gravel("river-sand.grv"), kListGravel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tank = (root_ / (std::string(c.what) + ".lmn")).string();
        pictures_->policy().yes = true;
        ASSERT_EQ(New(aquarium_, tank.c_str(), 640, 480), 1);
        ASSERT_EQ(import(c.own, c.kind), 1);
        ASSERT_EQ(Close(aquarium_), 1);
        ASSERT_EQ(Open(aquarium_, tank.c_str()), 1);
        tank::Finish_Load_Write_Back();  // the opening's write-back reaches the file first
        const std::vector<char> stored = file_bytes(tank);

        pictures_->policy().yes = false;
        for (long after = 0;; ++after) {
            SCOPED_TRACE(testing::Message() << "allocation " << after);
            ASSERT_LT(after, 20000);
            const int32_t source = OpenImport(aquarium_, c.offered.c_str());
            ASSERT_GT(source, 0);
            pictures_->clear_messages();
            toolbox::pool().fail_after(after);
            const int32_t done = Import(0, source, c.kind, 0);
            const bool failed = !toolbox::pool().failure_pending();
            toolbox::pool().fail_after(-1);
            EXPECT_EQ(done, 0) << "said imported";
            EXPECT_EQ(CloseImport(aquarium_, source), 1);
            ASSERT_EQ(file_bytes(tank), stored) << "replaced without asking";
            if (!failed) {  // the import made every allocation
                EXPECT_EQ(questions_asked(), 1);
                break;
            }
        }
        ASSERT_EQ(Close(aquarium_), 1);
    }
}

}  // namespace
