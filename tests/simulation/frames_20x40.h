// Fish frames of 20 x 40 (height x width) for every picture of every fish, for the tests and the
// benchmark of feeding and swimming (no GoogleTest here: the benchmark includes it too).
#pragma once

#include "simulation/fish_looks.h"
#include "toolbox/draw/draw_types.h"

namespace simtest {

inline void frame_20x40(toolbox::Packed_Sprite& out, i16, i16, i16) {
    out = toolbox::Packed_Sprite{};
    out.frame = toolbox::Rect16{0, 0, 20, 40};
}

// Every frame 20 x 40; the depth limit and the scaling are the user's.
struct Frames20x40 : sim::FishFrames {
    void fish_frame(toolbox::Packed_Sprite& out, i16 f, i16 s, i16 t) override {
        frame_20x40(out, f, s, t);
    }
    void fish_move_frame(toolbox::Packed_Sprite& out, i16 f, i16 s, i16 t) override {
        frame_20x40(out, f, s, t);
    }
    void fish_turn_frame(toolbox::Packed_Sprite& out, i16 f, i16 s, i16 t) override {
        frame_20x40(out, f, s, t);
    }
    void fish_swim_frame(toolbox::Packed_Sprite& out, i16 f, i16 s, i16 t) override {
        frame_20x40(out, f, s, t);
    }
};

}  // namespace simtest
