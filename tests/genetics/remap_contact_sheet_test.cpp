// The contact sheet: for each block of tables, a sample fish painted with the block's listed
// colours, then the same fish recoloured by each member, one row per block, written as a PNG
// into the build folder so the colourings can be judged by eye. Every member must show on it:
// its fish differs from the block's sample, and no colour of the fish turns white, which is
// the transparent colour and would punch a hole into the fish.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/gfx/png_writer.h"
#include "tests/genetics/remap_fixture.h"
#include "toolbox/draw/engine_palette.h"
#include "tools/contentgen/pictures.h"

using namespace remap_test;
using namespace toolbox;

namespace {

constexpr int kFishW = 64;
constexpr int kFishH = 40;
constexpr int kGap = 4;
constexpr int kColumns = 11;

// The fish outline of the content generator: true where the fish covers the pixel.
std::vector<bool> fish_mask() {
    contentgen::Canvas canvas(kFishW, kFishH);
    canvas.draw(contentgen::Shape::kFish, {0xFF, 0x00, 0x00}, {0x00, 0x00, 0xFF});
    const u8 white = Engine_Colours().nearest({0xFF, 0xFF, 0xFF});
    std::vector<bool> mask(kFishW * kFishH);
    for (int y = 0; y < kFishH; ++y)
        for (int x = 0; x < kFishW; ++x) mask[y * kFishW + x] = canvas.at(x, y) != white;
    return mask;
}

// The sample art of a block in Mac palette indices: the block's listed colours laid over the
// fish in diagonal bands of small patches, lightest first, so every colour shows.
std::vector<u8> sample_art(const std::set<int>& colours) {
    const auto mask = fish_mask();
    const std::vector<int> list(colours.begin(), colours.end());
    std::vector<u8> art(kFishW * kFishH, 0);
    for (int y = 0; y < kFishH; ++y)
        for (int x = 0; x < kFishW; ++x) {
            if (!mask[y * kFishW + x]) continue;
            const int patch = (x / 4 + y / 3 * 5) % static_cast<int>(list.size());
            art[y * kFishW + x] = static_cast<u8>(list[patch]);
        }
    return art;
}

TEST(RemapContactSheet, EveryBlockRecolouredByEachMember) {
    std::map<int, std::vector<int>> blocks;
    for (const auto& [id, pairs] : family()) blocks[id / 10].push_back(id);
    ASSERT_FALSE(blocks.empty());
    const int width = kColumns * (kFishW + kGap) + kGap;
    const int height = static_cast<int>(blocks.size()) * (kFishH + kGap) + kGap;
    std::vector<u8> pixels(static_cast<size_t>(width) * height, 245);  // light grey ground
    const plat::Surface sheet(pixels.data(), width, height, width);
    int row = 0;
    for (const auto& [block, ids] : blocks) {
        std::set<int> colours;
        for (int id : ids)
            for (auto [i, n] : *table(id)) colours.insert(i);
        const auto art = sample_art(colours);
        // The art as painted in the first column, then each member in the column of its last digit.
        std::map<int, const Pairs*> columns{{0, nullptr}};
        for (int id : ids) columns[id % 10 + 1] = table(id);
        for (auto [column, recolour] : columns) {
            const int left = kGap + column * (kFishW + kGap), top = kGap + row * (kFishH + kGap);
            int changed = 0, holes = 0;
            for (int y = 0; y < kFishH; ++y)
                for (int x = 0; x < kFishW; ++x) {
                    int c = art[y * kFishW + x];
                    if (c == 0) continue;  // white is transparent
                    if (recolour)
                        if (auto it = recolour->find(c); it != recolour->end()) c = it->second;
                    changed += c != art[y * kFishW + x] ? 1 : 0;
                    holes += c == 0 ? 1 : 0;
                    sheet.at(left + x, top + y) = static_cast<u8>(c);
                }
            if (recolour == nullptr) continue;
            const int id = block * 10 + column - 1;
            EXPECT_GT(changed, 0) << "table " << id << " leaves the block's fish as it is";
            EXPECT_EQ(holes, 0) << "table " << id << " turns part of the fish white";
        }
        ++row;
    }
    const std::string path = std::string(REMAP_SHEET_DIR) + "/remap_contact_sheet.png";
    ASSERT_TRUE(plat::write_png(path, sheet, plat::Palette(Make_Mac_Colour_Table())));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
