// Generated pictures of this first pass: simple shapes in the engine palette, fish frame sets as
// packed sprites in the second colour order, and their move tables.
#pragma once

#include <vector>

#include "platform/gfx/palette.h"
#include "toolbox/types.h"
#include "tools/contentgen/content_source.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/rez/rez_lib.h"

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

plat::Rgb rgb_of(const Json& triple);
// A picture of `shape` at the given size, as stored.
std::vector<u8> shape_picture(int width, int height, Shape shape, plat::Rgb colour,
                              plat::Rgb detail);

// The pictures the engine takes from its own file: list defaults, decor defaults, pathogen
// pictures, filter and heater frames, the layout editor and family tree frames.
void add_engine_pictures(const Content& content, std::vector<rez::Entry>& out);

}  // namespace contentgen
