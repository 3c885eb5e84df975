// Where a scroll-bar request moves a window's view: a line or page back or ahead, or the thumb's
// released position. A thumb still being dragged moves nothing until it is released.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

namespace host {

inline int32_t scroll_request_position(int32_t position, uintptr_t request, int32_t line,
                                       int32_t page) {
    switch (static_cast<uint16_t>(request & 0xFFFF)) {
        case plat::kScrollLineBack:
            return position - line;
        case plat::kScrollLineAhead:
            return position + line;
        case plat::kScrollPageBack:
            return position - page;
        case plat::kScrollPageAhead:
            return position + page;
        case plat::kScrollThumbPosition:
            return static_cast<int32_t>((request >> 16) & 0xFFFF);
        default:
            return position;
    }
}

}  // namespace host
