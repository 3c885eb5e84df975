// The backing surface of one window: 8-bit pixels of the window's client size and a palette,
// drawn into by any thread under a short lock of its own.
#pragma once

#include <functional>
#include <mutex>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace plat {

class WindowSurface : public SurfaceTarget {
  public:
    // `present` asks the window's host to show a changed rectangle again.
    using Presenter = std::function<void(const Rect& changed)>;
    WindowSurface(Presenter present, int32_t width, int32_t height);

    // Held from lock() to unlock(); unlock presents what changed.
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
    Presenter present_;
    std::mutex mutex_;
    OwnedSurface pixels_;
    Palette palette_;
};

}  // namespace plat
