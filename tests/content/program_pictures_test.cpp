// The PNG pictures beside the data files: the application icon at every size, the program's
// splash, welcome and toolbar pictures, and the engine's cursors with their hot spots.
#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/content/data_files.h"
#include "tools/contentgen/app_icon.h"
#include "tools/contentgen/cursor_pictures.h"
#include "tools/contentgen/program_pictures.h"

namespace datatest {
namespace {

// A PNG file read back: its size and its pixels (premultiplied ARGB words), or nothing.
struct Png {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Rows lie one after another without padding, so a pixel is at y * width + x, and cairo keeps
    // alpha in the top byte of the native-endian word, whatever the machine's byte order. Nothing
    // checks the range here: callers must keep x and y inside the picture.
    uint8_t alpha(int x, int y) const { return pixels[y * width + x] >> 24; }
};

std::optional<Png> read_png(const fs::path& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.string().c_str());
    // Cairo returns a surface object even when the load fails, so the status is what tells a
    // missing or broken file, and the failed surface must be destroyed too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    Png png{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), {}};
    // The stride counts bytes and may be larger than 4 * width. Copying width words from each row
    // drops that padding, which alpha() relies on and which keeps stray bytes out of picture
    // comparisons.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < png.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        png.pixels.insert(png.pixels.end(), row, row + png.width);
    }
    cairo_surface_destroy(s);
    return png;
}

// Every picture the desktop and the program load, with the size it must have.
std::map<std::string, std::pair<int, int>> expected_pictures() {
    // Keys are paths below data_dir(), values are width and height. A size of 64 would give a
    // folder named 64x64 and the pair {64, 64}.
    std::map<std::string, std::pair<int, int>> files;
    for (int n : contentgen::kIconSizes) {
        const std::string side = std::to_string(n);
        files["icons/hicolor/" + side + "x" + side + "/apps/lumarind.png"] = {n, n};
    }
    const std::string pictures = contentgen::kProgramPictureFolder;
    files[pictures + "/splash.png"] = {contentgen::kSplashWidth, contentgen::kSplashHeight};
    files[pictures + "/welcome.png"] = {contentgen::kSplashWidth, contentgen::kSplashHeight};
    for (const char* button : contentgen::kToolbarButtons)
        for (const char* state : contentgen::kButtonStates)
            files[pictures + "/toolbar/" + button + "-" + state + ".png"] = {
                contentgen::kButtonSide, contentgen::kButtonSide};
    // A cursor added here also changes the count of hot spots expected below, and a new frame of
    // an animated cursor changes the ranges that are compared for differences.
    for (const char* cursor :
         {"CRSR500", "CRSR1000", "CRSR1001", "CRSR1002", "CRSR1003", "CRSR1004", "CRSR1005",
          "CRSR1006", "CRSR1007", "CRSR1100", "CRSR1101", "CRSR1102"})
        files[pictures + "/cursors/" + cursor + ".png"] = {contentgen::kCursorSide,
                                                           contentgen::kCursorSide};
    return files;
}

TEST(ProgramPictures, EveryPictureIsAPngOfItsSizeWithSomethingDrawn) {
    for (const auto& [file, size] : expected_pictures()) {
        SCOPED_TRACE(file);
        const auto png = read_png(data_dir() / file);
        ASSERT_TRUE(png) << "missing or not a PNG";
        EXPECT_EQ(png->width, size.first);
        EXPECT_EQ(png->height, size.second);
        // Only fully opaque pixels count, so a faint or half-transparent picture fails. The bound
        // is a twentieth of the area in whole numbers: a 32 by 32 picture has 1024 / 20 = 51, so
        // it needs at least 52 such pixels.
        int opaque = 0;
        for (int y = 0; y < png->height; ++y)
            for (int x = 0; x < png->width; ++x) opaque += png->alpha(x, y) == 255;
        EXPECT_GT(opaque, png->width * png->height / 20) << "almost nothing drawn";
    }
}

TEST(ProgramPictures, TheStatesOfAButtonAndTheFramesOfACursorDiffer) {
    const fs::path dir = data_dir() / contentgen::kProgramPictureFolder;
    std::vector<std::vector<fs::path>> groups;
    for (const char* button : contentgen::kToolbarButtons) {
        groups.emplace_back();
        for (const char* state : contentgen::kButtonStates)
            groups.back().push_back(dir / "toolbar" / (std::string(button) + "-" + state + ".png"));
    }
    // First number and count of each run of frames: CRSR1000 to CRSR1007, and CRSR1100 to
    // CRSR1102. CRSR500 is in neither run, so it is compared with nothing.
    for (const auto& [first, count] : {std::pair{1000, 8}, std::pair{1100, 3}}) {
        groups.emplace_back();
        for (int i = 0; i < count; ++i)
            groups.back().push_back(dir / "cursors" /
                                    ("CRSR" + std::to_string(first + i) + ".png"));
    }
    for (const auto& group : groups) {
        for (size_t a = 0; a < group.size(); ++a) {
            // Starting at a + 1 takes each pair once and never compares a picture with itself;
            // eight frames make 28 pairs. Pictures of different groups may look alike.
            for (size_t b = a + 1; b < group.size(); ++b) {
                const auto x = read_png(group[a]), y = read_png(group[b]);
                ASSERT_TRUE(x && y) << group[a] << " " << group[b];
                EXPECT_NE(x->pixels, y->pixels) << group[a] << " looks like " << group[b];
            }
        }
    }
}

TEST(ProgramPictures, EachCursorHasAHotSpotOnItsPicture) {
    const fs::path dir = data_dir() / contentgen::kProgramPictureFolder / "cursors";
    std::ifstream in(dir / "hotspots.txt");
    ASSERT_TRUE(in);
    std::map<std::string, std::pair<int, int>> spots;
    std::string name;
    // Reading stops at the end or at the first entry that is not a name and two whole numbers, and
    // a repeated name overwrites its earlier spot. Either way the map comes out short, which the
    // count after the loop catches.
    for (int x = 0, y = 0; in >> name >> x >> y;) spots[name] = {x, y};
    EXPECT_EQ(spots.size(), 12u);
    for (const auto& [cursor, spot] : spots) {
        SCOPED_TRACE(cursor);
        const auto png = read_png(dir / (cursor + ".png"));
        ASSERT_TRUE(png);
        const auto [x, y] = spot;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < png->width && y < png->height);
        // The hot spot lies on the drawing (the fingertip, the ring's middle) or next to it.
        bool near = false;
        // The search covers 17 by 17 pixels around the spot, cut off at the picture's edges: a
        // spot at 0,0 looks at 0 to 8 both ways. Here any alpha above zero counts as drawn.
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < png->width && py < png->height)
                    near |= png->alpha(px, py) > 0;
            }
        EXPECT_TRUE(near) << "hot spot " << x << "," << y << " is far from the drawing";
    }
}

}  // namespace
}  // namespace datatest
