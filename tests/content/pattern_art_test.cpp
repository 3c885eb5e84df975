// The pattern files as the build wrote them beside the engine: every set the engine may load is
// there whole, each looks like no other set, and a sheet of them is kept in the snapshots.
#include <gtest/gtest.h>

#include <map>

#include "genetics/pattern_files.h"
#include "platform/gfx/png_writer.h"
#include "tests/common/snapshot_folder.h"
#include "tests/content/data_files.h"
#include "toolbox/draw/engine_palette.h"

using namespace genetics;
using namespace toolbox;

namespace datatest {
namespace {

std::vector<int> every_set() {
    std::vector<int> sets;
    // The lookup never gives sets 33 and 34.
    for (int s = 0; s < 48; ++s)
        if (s != 33 && s != 34) sets.push_back(s);
    for (int s = 50; s < 54; ++s) sets.push_back(s);
    return sets;
}

class PatternArtTest : public ResManagerTest {};

TEST_F(PatternArtTest, EverySetIsWholeAndLooksLikeNoOther) {
    std::map<std::vector<u8>, int> owner;  // first adult frame -> set
    std::vector<Frame> shown;
    for (int set : every_set()) {
        const i16 file = open(data_dir() / Pattern_File_Of_Set(set));
        ASSERT_GE(file, 0) << set;
        const int base = Pattern_Set_Base_Id(set);
        ASSERT_TRUE(resource_bytes(four_cc("EGPC"), base)) << set;
        for (const char* type : {"ELRA", "ELRB"}) {
            for (int n = 0; n < 4; ++n) {
                const auto bytes = resource_bytes(four_cc(type), base + n);
                ASSERT_TRUE(bytes) << set << " " << type << " " << n;
                std::string error;
                const auto frames = decode_frame_set(*bytes, error);
                ASSERT_TRUE(frames && !frames->empty()) << set << " " << type << ": " << error;
                if (std::string(type) == "ELRA" && n == 1) {
                    // Swimming to the right, first frame.
                    const Frame& f = (*frames)[0][0];
                    const auto [at, fresh] = owner.emplace(f.pixels, set);
                    EXPECT_TRUE(fresh) << "set " << set << " looks like set " << at->second;
                    shown.push_back(f);
                }
            }
            for (const char* moves : {type[3] == 'A' ? "AMV#" : "BMV#"})
                for (int n = 0; n < 2; ++n)
                    EXPECT_TRUE(resource_bytes(four_cc(moves), base + n)) << set << " " << moves;
        }
        Close_Res_File(file);
    }

    // Eight sets a row, each at three times its size.
    constexpr int kScale = 3, kCell = 48 * kScale, kColumns = 8;
    const int rows = (static_cast<int>(shown.size()) + kColumns - 1) / kColumns;
    // Stored frames are in the second colour order, whose index 0 is white.
    std::vector<u8> pixels(static_cast<std::size_t>(kCell * kColumns) * kCell * rows, 0);
    const int width = kCell * kColumns;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Frame& f = shown[i];
        const int x0 = static_cast<int>(i % kColumns) * kCell;
        const int y0 = static_cast<int>(i / kColumns) * kCell;
        for (int y = 0; y < f.height * kScale && y < kCell; ++y)
            for (int x = 0; x < f.width * kScale && x < kCell; ++x)
                pixels[static_cast<std::size_t>(y0 + y) * width + x0 + x] =
                    f.pixels[static_cast<std::size_t>(y / kScale) * f.width + x / kScale];
    }
    const plat::Surface sheet(pixels.data(), width, kCell * rows, width);
    const fs::path folder = snapshot_folder();
    EXPECT_TRUE(plat::write_png((folder / "pattern_sets.png").string(), sheet,
                                plat::Palette(Make_Mac_Colour_Table())));
}

}  // namespace
}  // namespace datatest
