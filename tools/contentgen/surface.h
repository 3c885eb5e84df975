// Drawing surfaces of the picture generator: a Cairo ARGB surface to draw on, and its turning into
// an 8-bit picture of the engine palette (ordered dither, white kept for transparency).
#pragma once

#include <cairo.h>

#include <filesystem>
#include <vector>

#include "platform/gfx/palette.h"
#include "toolbox/types.h"

namespace contentgen {

// A colour with straight (not premultiplied) alpha, components 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba rgba(plat::Rgb c, double a = 1.0);
Rgba mix(const Rgba& x, const Rgba& y, double t);
Rgba scaled(const Rgba& c, double f);

// A Cairo image surface (ARGB32) with its drawing context, cleared to transparent.
class Surface {
  public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Pixel access in straight alpha (flushes and marks the surface as needed).
    Rgba get(int x, int y) const;
    void set(int x, int y, const Rgba& c);
    // Sets the source colour of the context.
    void source(const Rgba& c) const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A copy of `source` scaled to width x height with Cairo's area-averaging filter.
Surface scaled_copy(const Surface& source, int width, int height);

// Sets the context's source colour.
void set_source(cairo_t* cr, const Rgba& c);
// Adds a rectangle with corners rounded by `r` to the context's path.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);

// Writes the surface as a 32-bit PNG file with alpha (creating its folder); throws on failure.
void write_png_file(const Surface& s, const std::filesystem::path& path);

// Darkens the rim of the opaque shape (pixels with a transparent 4-neighbour) to `factor` of
// their colour: an outline that keeps the local hue.
void darken_rim(Surface& s, double factor);

// The engine palette index nearest to a colour, white excluded (white is transparency).
u8 opaque_index(plat::Rgb c);
// The engine palette index of transparent white.
u8 white_index();
const plat::Palette& engine_palette();

// An 8-bit picture in the engine palette: top-down rows, white (transparent) at the start.
struct Indexed {
    int width = 0;
    int height = 0;
    std::vector<u8> pixels;
    u8& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    u8 at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Quantises a surface: pixels at least half covered become the nearest palette colour (partial
// cover blended over `matte`), the rest transparent white. Smooth shading is dithered with an
// 8 x 8 ordered pattern; a colour that lies close to a palette colour is not dithered, so flat
// areas stay clean, and the pattern is fixed to the picture so animation frames do not shimmer.
Indexed quantise(const Surface& s, plat::Rgb matte = {0x30, 0x58, 0x60});

}  // namespace contentgen
