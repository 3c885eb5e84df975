// The engine's tank window as a test sees it: which palette indices its pixels use, and the
// surface written as a PNG in the build folder's snapshots.
#pragma once

#include <gtest/gtest.h>

#include <bitset>
#include <filesystem>
#include <string>

#include "platform/gfx/palette.h"
#include "platform/gfx/png_writer.h"
#include "platform/window/window.h"
#include "tests/common/snapshot_folder.h"

namespace host_test {

struct WindowPicture {
    int width = 0, height = 0, colours = 0;
    std::bitset<256> used;  // the palette indices seen
    plat::Palette palette;
    bool shows(plat::Rgb colour) const { return used[palette.nearest(colour)]; }
};

inline WindowPicture window_picture(plat::Window window, const std::string& png_name) {
    WindowPicture seen;
    plat::read_surface(window, [&](const plat::Surface& s, const plat::Palette& palette) {
        seen.width = s.width();
        seen.height = s.height();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) seen.used.set(s.at(x, y));
        seen.colours = static_cast<int>(seen.used.count());
        seen.palette = palette;
        const std::string folder = snapshot_folder().string();
        EXPECT_TRUE(plat::write_png(folder + "/" + png_name + ".png", s, palette));
    });
    return seen;
}

}  // namespace host_test
