// The backing surface of one window: 8-bit pixels of the window's client size and a palette,
// drawn into by any thread under a short lock of its own.
#pragma once

#include <functional>
#include <mutex>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace plat {

using Window = uint32_t;

class WindowSurface : public SurfaceTarget {
  public:
    WindowSurface(Window window, int32_t width, int32_t height);

    // Held from lock() to unlock(); unlock asks the window's host to present what changed.
    Surface lock() override;
    void unlock(const Rect& changed) override;

    // Keeps the pixels that still fit, top-left aligned; new pixels are 0.
    void resize(int32_t width, int32_t height);
    void set_palette(const Palette& palette);
    void read(const std::function<void(const Surface&, const Palette&)>& reader);
    // Moves the pixels by (dx, dy); the uncovered strips keep their old pixels.
    void scroll(int dx, int dy);
    void fill(const Rect& area, uint8_t index);

  private:
    Window window_;
    std::mutex mutex_;
    OwnedSurface pixels_;
    Palette palette_;
};

}  // namespace plat
