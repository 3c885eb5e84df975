// A packed sprite frame made from its run stream, for the presentation tests and benchmarks.
#pragma once

#include <cstring>
#include <vector>

#include "toolbox/draw/draw_types.h"
#include "toolbox/memory.h"

namespace presentation_test {

// A packed frame of w x h from its run stream (the handle is the caller's to dispose).
inline toolbox::Packed_Sprite packed_frame(i16 w, i16 h, const std::vector<u8>& stream) {
    toolbox::Packed_Sprite s;
    s.frame = {0, 0, h, w};
    s.stream = toolbox::New_Handle(static_cast<i32>(stream.size()));
    s.stream_size = static_cast<u32>(stream.size());
    std::memcpy(*s.stream, stream.data(), stream.size());
    return s;
}

}  // namespace presentation_test
