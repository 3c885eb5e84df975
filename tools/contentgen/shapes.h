// Simple pictures in the engine palette drawn without Cairo: filled shapes and a plain fish, for
// test fixtures.
#pragma once

#include <vector>

#include "platform/gfx/palette.h"
#include "toolbox/types.h"

namespace contentgen {

enum class Shape { kRectangle, kEllipse, kFish, kFrame };

// An 8-bit picture being drawn: engine palette indices, top-down rows, white (transparent) at
// the start.
class Canvas {
  public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    u8& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    u8 at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Sets the pixel to the palette colour nearest to `colour`.
    void put(int x, int y, plat::Rgb colour);
    // Draws `shape` filling the canvas in `colour`, with `detail` for its marks.
    void draw(Shape shape, plat::Rgb colour, plat::Rgb detail);
    // The stored form: the BMP file image of an 8-bit picture with the engine palette.
    std::vector<u8> bmp_image() const;

  private:
    int width_;
    int height_;
    std::vector<u8> pixels_;
};

// A picture of `shape` at the given size, as stored.
std::vector<u8> shape_picture(int width, int height, Shape shape, plat::Rgb colour,
                              plat::Rgb detail);

}  // namespace contentgen
