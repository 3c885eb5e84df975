// A fixture for drawing tests: the palette set up, offscreens made from pixel tables and freed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/gfx_pixels.h"
#include "toolbox/context.h"
#include "toolbox/draw/draw_error.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"

class DrawTest : public ::testing::Test {
  public:
    void SetUp() override {
        toolbox::Init_Drawing();
        toolbox::Get_Draw_Error();
    }
    void TearDown() override {
        toolbox::Set_Port(nullptr);
        for (toolbox::Offscreen_Port* o : offscreens_) toolbox::Dispose_Offscreen(o);
        toolbox::Shutdown_Graphics();
        toolbox::Destroy_Memory_Pool();
    }

    // A new offscreen of w x h, painted from `rows` when given (else every pixel 255).
    toolbox::Offscreen_Port* make(int w, int h, const std::vector<std::string>& rows = {}) {
        toolbox::Offscreen_Port* o = nullptr;
        const toolbox::Rect16 r{0, 0, static_cast<i16>(h), static_cast<i16>(w)};
        EXPECT_EQ(toolbox::New_Offscreen(&o, 8, &r), 0);
        offscreens_.push_back(o);
        if (!rows.empty()) gfx_test::paint(pixels(o), rows);
        return o;
    }
    static plat::Surface pixels(const toolbox::Drawing_Port* port) {
        return toolbox::Pixel_Map_Surface(*toolbox::Port_Pixel_Map(port));
    }
    // Index of an exact palette colour.
    static u8 index_of(plat::Rgb c) {
        const auto& colours = toolbox::Get_Engine_Palette()->colours();
        for (int i = 0; i < 256; ++i)
            if (colours[i] == c) return static_cast<u8>(i);
        ADD_FAILURE() << "colour not in palette";
        return 0;
    }

  private:
    std::vector<toolbox::Offscreen_Port*> offscreens_;
};
