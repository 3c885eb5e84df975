// 8-bit indexed surfaces: a non-owning view of pixel rows and an owning surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// A rectangle of pixels: left and top inside, right and bottom outside.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    bool operator==(const Rect&) const = default;
};

// The common part of two rects; an empty rect (all zero) when they do not meet.
Rect intersect(const Rect& a, const Rect& b);

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// Bytes of one 8-bit row padded to a multiple of 4, as device-independent bitmaps store them.
inline size_t row_bytes_8bit(int32_t width) {
    return width <= 0 ? 0 : (static_cast<size_t>(width) + 3) & ~size_t{3};
}

// A view of 8-bit pixel rows owned elsewhere. The pitch is the distance from one row to the
// next and is negative for rows stored bottom-up.
class Surface {
  public:
    Surface() = default;
    Surface(uint8_t* first_row, int32_t width, int32_t height, ptrdiff_t pitch)
        : first_row_(first_row), width_(width), height_(height), pitch_(pitch) {}

    // A view of rows stored bottom-up from `bits` (the last row first), as in a positive-height
    // bitmap.
    static Surface bottom_up(uint8_t* bits, int32_t width, int32_t height, size_t row_bytes);

    uint8_t* row(int32_t y) const { return first_row_ + y * pitch_; }
    uint8_t& at(int32_t x, int32_t y) const { return row(y)[x]; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    ptrdiff_t pitch() const { return pitch_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    bool valid() const { return first_row_ != nullptr && width_ > 0 && height_ > 0; }

    // The part of this surface inside `area` (clipped to the surface), with (0, 0) at its corner.
    Surface subregion(const Rect& area) const;

    void fill(uint8_t index) const;

  private:
    uint8_t* first_row_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    ptrdiff_t pitch_ = 0;
};

// A surface that owns its pixels, rows padded to 4 bytes.
class OwnedSurface {
  public:
    OwnedSurface() = default;
    OwnedSurface(int32_t width, int32_t height, uint8_t fill_index = 0);

    Surface view() { return {pixels_.data(), width_, height_, static_cast<ptrdiff_t>(pitch_)}; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    size_t pitch() const { return pitch_; }
    uint8_t* data() { return pixels_.data(); }

  private:
    std::vector<uint8_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t pitch_ = 0;
};

// Pixels that belong to something else (a window's backing surface): drawing locks them for
// one operation and reports the rectangle it changed when it unlocks.
class SurfaceTarget {
  public:
    virtual ~SurfaceTarget() = default;
    virtual Surface lock() = 0;
    virtual void unlock(const Rect& changed) = 0;
};

// A target over a surface of its own; stands in for a window in tests and headless runs.
class PlainSurfaceTarget : public SurfaceTarget {
  public:
    PlainSurfaceTarget(int32_t width, int32_t height) : surface_(width, height) {}
    Surface lock() override { return surface_.view(); }
    void unlock(const Rect& changed) override { last_changed_ = changed; }
    OwnedSurface& surface() { return surface_; }
    const Rect& last_changed() const { return last_changed_; }

  private:
    OwnedSurface surface_;
    Rect last_changed_;
};

}  // namespace plat
