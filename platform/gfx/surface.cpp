// Surface views and owned surfaces.
#include "platform/gfx/surface.h"

#include <algorithm>
#include <cstring>

namespace plat {

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.empty() ? Rect{} : r;
}

// The rows lie in memory last row first, so the view starts at the highest row and steps back.
// With height 3 and row_bytes 8, row 0 is at bits + 16, the pitch is -8 and row(2) is bits itself.
Surface Surface::bottom_up(uint8_t* bits, int32_t width, int32_t height, size_t row_bytes) {
    if (bits == nullptr || height <= 0) return {};
    const auto pitch = static_cast<ptrdiff_t>(row_bytes);
    return {bits + (height - 1) * pitch, width, height, -pitch};
}

Surface Surface::subregion(const Rect& area) const {
    const Rect r = intersect(area, bounds());
    if (r.empty()) return {};
    // Keeping the parent's pitch, whatever its sign, makes each step land on the same column of
    // the parent's next row.
    return {row(r.top) + r.left, r.width(), r.height(), pitch_};
}

void Surface::fill(uint8_t index) const {
    // Rows are filled one by one because the pitch may be negative or wider than the row.
    for (int32_t y = 0; y < height_; ++y) std::memset(row(y), index, static_cast<size_t>(width_));
}

OwnedSurface::OwnedSurface(int32_t width, int32_t height, uint8_t fill_index)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pitch_(row_bytes_8bit(width)) {
    pixels_.assign(pitch_ * static_cast<size_t>(height_), fill_index);
}

}  // namespace plat
