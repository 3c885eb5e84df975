// The fish renderer draws the same pictures as before, pixel for pixel: a fish of every layer and
// fin kind in poses that turn, bend, tilt and roll it, at small and large sizes, against pictures
// kept in golden/. A picture that differs is written to the temporary folder for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/contentgen/fish_model.h"
#include "tools/contentgen/fish_render.h"
#include "tools/contentgen/picture_codec.h"

namespace fishrender {
namespace {

namespace fs = std::filesystem;
using contentgen::FishPose;
using contentgen::Indexed;

// Parses one JSON recipe into a fish model, draws it in several poses and sizes, and compares each
// drawing with a bitmap kept on disk. A case runs from recipe to model, to a picture fitted to the
// requested size, to a quantised Indexed picture, which difference() holds against the decoded
// golden file. The case's name ties the steps together, since it forms the name of both the golden
// file and the copy written on a mismatch. A mismatch in one case does not stop the next.
constexpr double kPi = 3.14159265358979;

// Bands, bars, spots, patches and scales on the body; a spotted, rayed and edged tail, a dorsal
// fin with a dark base, and paired fins.
const char* const kRecipe = R"({
  "body": {"profile": [[0, 0.07, -0.07], [0.15, 0.13, -0.12], [0.4, 0.25, -0.2], [0.6, 0.27, -0.2],
                       [0.8, 0.2, -0.15], [0.93, 0.1, -0.07], [1.0, 0.02, -0.015]],
           "thickness": 0.35, "flat_belly": 0.3},
  "colours": {"back": "#8c8c60", "flank": "#c8c8a0", "belly": "#e8c878", "iris": "#e02020"},
  "eye": [0.84, 0.06, 0.05],
  "shine": 0.4,
  "layers": [
    {"kind": "patch", "x0": 0.65, "x1": 1.05, "v": 0.0, "rv": 1.2, "soft": 0.5, "colour": "#f0c030"},
    {"kind": "spots", "count": 45, "x0": 0.05, "x1": 0.7, "v0": -0.7, "v1": 0.8, "radius": 0.016,
     "soft": 0.5, "seed": 5, "colour": "#3c8cf0"},
    {"kind": "bars", "at": [0.84], "radius": 0.025, "soft": 0.3, "v0": -0.2, "v1": 1.0,
     "colour": "#141414"},
    {"kind": "band", "x0": 0.5, "x1": 1.0, "v": -0.7, "width": 0.3, "colour": "#e05028",
     "soft": 0.6, "opacity": 0.7},
    {"kind": "scales", "radius": 0.045, "colour": "#9898a0", "opacity": 0.4}
  ],
  "fins": [
    {"kind": "caudal", "colour": "#c8c0a0", "clear": 0.3, "rays": 9,
     "spots": [[-0.1, 0.08], [-0.2, 0.1], [-0.15, 0.0], [-0.25, -0.05]], "spot_radius": 0.018,
     "spot_colour": "#4890e8", "edge": "#e05028", "edge_width": 0.12,
     "chain": [[0.03, 0.06], [-0.14, 0.16], [-0.3, 0.17], [-0.33, 0.0], [-0.3, -0.16],
               [-0.14, -0.15], [0.03, -0.06]]},
    {"kind": "median", "colour": "#c8c0a0", "clear": 0.3, "rays": 12, "edge": "#e04020",
     "edge_width": 0.15, "base": "#302820",
     "chain": [[0.72, 0.18], [0.66, 0.4], [0.6, 0.34], [0.45, 0.38], [0.25, 0.32], [0.12, 0.1]]},
    {"kind": "pectoral", "colour": "#e0d8c0", "clear": 0.6,
     "chain": [[0.7, -0.02], [0.6, -0.06], [0.58, -0.1], [0.68, -0.06]]},
    {"kind": "pelvic", "colour": "#e05028", "clear": 0.2,
     "chain": [[0.66, -0.18], [0.55, -0.34], [0.5, -0.3], [0.6, -0.17]]}
  ]
})";

fs::path golden_dir() {
    return fs::path(LUMARIND_TEST_SOURCE_DIR) / "golden";
}

// "" when the pictures are the same, else where they differ.
std::string difference(const Indexed& drawn, const Indexed& kept) {
    // Sizes are settled first because the loop below uses the drawn picture's bounds to index both
    // pictures.
    if (drawn.width != kept.width || drawn.height != kept.height)
        return "drawn " + std::to_string(drawn.width) + "x" + std::to_string(drawn.height) +
               ", kept " + std::to_string(kept.width) + "x" + std::to_string(kept.height);
    int count = 0;
    std::string first;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (drawn.at(x, y) == kept.at(x, y)) continue;
            // The old value of count is tested, so only the first mismatch in row order is
            // described while the later ones are just counted: mismatches at 5,0 and 2,1 give "2
            // pixels differ, first at 5,0".
            if (count++ == 0)
                first = "first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                        std::to_string(drawn.at(x, y)) + " drawn, " +
                        std::to_string(kept.at(x, y)) + " kept";
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ, " + first;
}

TEST(FishRenderTest, DrawsTheKeptPictures) {
    const contentgen::Json recipe = contentgen::Json::parse(kRecipe);
    // Each pose assigns only the fields it is about and leaves the rest as FishPose initialises
    // them. In degrees, the turned fish has a yaw of 135, the facing one 90, and the dead one a
    // roll of about 148.
    FishPose side, swimming, turned, facing, dead;
    side.swing = 0;
    swimming.tail = 1.2, swimming.fins = 2.4, swimming.pitch = 0.35;
    turned.yaw = 3 * kPi / 4, turned.tail = 2, turned.fins = 2, turned.swing = 0.25;
    facing.yaw = kPi / 2, facing.swing = 0.25;
    dead.roll = kPi * 0.82, dead.pitch = 0.04, dead.swing = 0, dead.dead = true;
    struct Case {
        const char* name;
        bool adult;
        FishPose pose;
        int width, height;
    };
    // The side pose is drawn at 44x22 and 300x150, the same proportions, so those two cases differ
    // in scale alone. The swimming pose serves both the adult and the young model.
    const Case kCases[] = {
        {"side-small", true, side, 44, 22},
        {"side-large", true, side, 300, 150},
        {"swimming", true, swimming, 150, 80},
        {"turned", true, turned, 120, 80},
        {"facing", true, facing, 60, 60},
        {"dead", true, dead, 90, 50},
        {"young-swimming", false, swimming, 60, 36},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const contentgen::FishModel model =
            c.adult ? contentgen::adult_model(recipe) : contentgen::young_model(recipe);
        // The comparison is made after quantising, so a change in either the drawing or the choice
        // of palette entries shows up here.
        const Indexed drawn =
            contentgen::quantise(contentgen::fitted_fish(model, c.pose, c.width, c.height));
        const std::string file = std::string("fish-") + c.name + ".bmp";
        std::ifstream in(golden_dir() / file, std::ios::binary);
        // The empty braces are the end-of-stream iterator, so the whole file is read.
        const std::vector<u8> kept{std::istreambuf_iterator<char>(in), {}};
        const std::string differs = difference(drawn, contentgen::decode_bmp_image(kept));
        if (differs.empty()) continue;
        const fs::path look = fs::temp_directory_path() / file;
        const std::vector<u8> image = contentgen::bmp_image(drawn);
        // The stream is a temporary that closes at the end of this statement, so the picture is
        // completely written before the failure message points to it. A file of that name from an
        // earlier run is overwritten.
        std::ofstream(look, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        // This failure is not fatal: the loop goes on, and one run reports every case that
        // differs.
        ADD_FAILURE() << file << ": " << differs << "; the drawn picture is in " << look;
    }
}

}  // namespace
}  // namespace fishrender
