// Window backing surfaces.
#include "platform/window/window_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plat {

// Keeps one window's 8-bit pixels and palette behind a mutex, so that drawing, resizing, scrolling
// and reading take turns. lock() returns a view with the mutex still held, and the same thread
// must call unlock(), as std::mutex requires. The other methods lock for their own duration and
// must not be called between the two on that thread.
WindowSurface::WindowSurface(Presenter present, int32_t width, int32_t height)
    : present_(std::move(present)), pixels_(width, height) {}

Surface WindowSurface::lock() {
    mutex_.lock();
    return pixels_.view();
}

void WindowSurface::unlock(const Rect& changed) {
    // Released before presenting, so a presenter that comes back through read() does not meet a
    // mutex its own thread holds.
    mutex_.unlock();
    if (!changed.empty()) present_(changed);
}

void WindowSurface::resize(int32_t width, int32_t height) {
    std::lock_guard guard(mutex_);
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == pixels_.width() && height == pixels_.height()) return;
    OwnedSurface resized(width, height);
    const int32_t keep_w = std::min(width, pixels_.width());
    const int32_t keep_h = std::min(height, pixels_.height());
    const Surface from = pixels_.view();
    const Surface to = resized.view();
    for (int32_t y = 0; y < keep_h; ++y)
        std::memcpy(to.row(y), from.row(y), static_cast<size_t>(keep_w));
    pixels_ = std::move(resized);
}

void WindowSurface::set_palette(const Palette& palette) {
    std::lock_guard guard(mutex_);
    palette_ = palette;
}

// The reader runs under the lock; it must not keep the view, since resize() replaces the pixels
// behind it.
void WindowSurface::read(const std::function<void(const Surface&, const Palette&)>& reader) {
    std::lock_guard guard(mutex_);
    reader(pixels_.view(), palette_);
}

void WindowSurface::scroll(int dx, int dy) {
    std::lock_guard guard(mutex_);
    const Surface s = pixels_.view();
    const int32_t width = s.width() - std::abs(dx);
    const int32_t height = s.height() - std::abs(dy);
    if (width <= 0 || height <= 0) return;
    const int32_t from_x = dx < 0 ? -dx : 0;
    const int32_t to_x = dx > 0 ? dx : 0;
    // Rows are walked away from the side they move to, so none is overwritten before it is read.
    for (int32_t i = 0; i < height; ++i) {
        // With dy = 2 and 10 rows, 8 rows move: row 7 goes to row 9 first and row 0 to row 2 last.
        const int32_t y = dy > 0 ? height - 1 - i : i;
        const int32_t from_y = dy < 0 ? y - dy : y;
        const int32_t to_y = dy > 0 ? y + dy : y;
        std::memmove(s.row(to_y) + to_x, s.row(from_y) + from_x, static_cast<size_t>(width));
    }
}

void WindowSurface::fill(const Rect& area, uint8_t index) {
    std::lock_guard guard(mutex_);
    pixels_.view().subregion(area).fill(index);
}

}  // namespace plat
