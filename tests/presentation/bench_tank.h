// Pictures and fish frames of the tanks the presentation benchmarks draw.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/world.h"
#include "toolbox/draw/offscreen.h"

namespace bench_tank {

inline model::OffscreenRef offscreen(i16 w, i16 h) {
    toolbox::Offscreen_Port* o = nullptr;
    const toolbox::Rect16 r{0, 0, h, w};
    toolbox::New_Offscreen(&o, 8, &r);
    return model::OffscreenRef(o, &toolbox::Dispose_Offscreen);
}

// A fish-like frame: an ellipse of literal colour bytes in transparent rows.
inline toolbox::Packed_Sprite fish_frame(i16 w, i16 h, u8 colour) {
    std::vector<u8> stream;
    auto put16 = [&](i16 v) {
        stream.push_back(static_cast<u8>(v));
        stream.push_back(static_cast<u8>(v >> 8));
    };
    for (i16 y = 0; y < h; ++y) {
        const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        const i16 half = static_cast<i16>(w / 2.0 * std::sqrt(std::max(0.0, 1 - dy * dy)));
        const i16 left = static_cast<i16>(w / 2 - half);
        if (left > 0) {
            put16(static_cast<i16>(-left));
            stream.push_back(255);
        }
        put16(static_cast<i16>(2 * half));
        for (i16 x = 0; x < 2 * half; ++x) stream.push_back(static_cast<u8>(colour + x % 7));
        const i16 right = static_cast<i16>(w - left - 2 * half);
        if (right > 0) {
            put16(static_cast<i16>(-right));
            stream.push_back(255);
        }
    }
    put16(0);
    toolbox::Packed_Sprite s;
    s.frame = {0, 0, h, w};
    s.stream = toolbox::New_Handle(static_cast<i32>(stream.size()));
    s.stream_size = static_cast<u32>(stream.size());
    std::memcpy(*s.stream, stream.data(), stream.size());
    return s;
}

}  // namespace bench_tank
