// The arowana's growth-stage files as the build wrote them: each left-facing list shows the mirror
// images of its right-facing twin, picture for picture (the generator draws a pose once and
// mirrors it).
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "simulation/staged/stage_frame_plan.h"
#include "tests/content/data_files.h"
#include "tools/contentgen/growth_stage_files.h"
#include "tools/contentgen/picture_codec.h"

using toolbox::Close_Res_File;

using namespace sim;

namespace datatest {
namespace {

class GrowthStageArtTest : public ResManagerTest {
  protected:
    // Picture `id` of a stage, from whichever of the stage's files holds it.
    std::optional<contentgen::Indexed> picture(int stage, int id) {
        for (int part = 0; part < 4; ++part) {
            const i16 file = open(data_dir() / contentgen::growth_stage_file_of(stage, part));
            if (file < 0) return std::nullopt;
            const auto bytes = resource_bytes(four_cc("FAPC"), id);
            Close_Res_File(file);
            if (bytes) return contentgen::decode_bmp_image(*bytes);
        }
        return std::nullopt;
    }
};

bool mirror_images(const contentgen::Indexed& a, const contentgen::Indexed& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(a.width - 1 - x, y)) return false;
    return true;
}

TEST_F(GrowthStageArtTest, LeftFacingListsMirrorTheRightFacingOnes) {
    // Right-facing list, left-facing twin: the young stages' swim and float; the grown stages'
    // pause, swim, float, mouth-open pose (stage 6) and mouth frames.
    struct Pair {
        int right, left;
    };
    constexpr Pair kYoung[] = {{2, 3}, {6, 7}};
    constexpr Pair kGrown[] = {{0, 1}, {2, 3}, {6, 7}, {8, 9}, {10, 11}};
    for (int stage = 1; stage <= 6; ++stage) {
        for (const Pair& pair : stage <= 3 ? std::span<const Pair>(kYoung) : kGrown) {
            const StageListPlan right = Stage_List_Plan(static_cast<i16>(stage), pair.right);
            const StageListPlan left = Stage_List_Plan(static_cast<i16>(stage), pair.left);
            ASSERT_EQ(right.count, left.count) << "stage " << stage << " list " << pair.right;
            for (int k = 0; k < right.count; ++k) {
                SCOPED_TRACE("stage " + std::to_string(stage) + " list " +
                             std::to_string(pair.right) + " picture " + std::to_string(k));
                const auto r = picture(stage, right.first_id + k);
                const auto l = picture(stage, left.first_id + k);
                ASSERT_TRUE(r && l);
                EXPECT_TRUE(mirror_images(*r, *l));
            }
        }
    }
}

}  // namespace
}  // namespace datatest
