// Cairo surfaces and the quantiser to the engine palette.
#include "tools/contentgen/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "toolbox/draw/engine_palette.h"

using toolbox::Make_Engine_Colour_Table;

namespace contentgen {

namespace {

// Wraps a Cairo image with its drawing context and turns finished drawings into 8-bit pictures in
// the engine palette. Callers draw on a Surface, may rework its pixels through get and set, and
// pass it to quantise. That blends partly clear pixels onto a matte, looks colours up in a table
// built on first use, and dithers where the match is poor. The index of white stands for
// transparent, so the table leaves it out. Cairo keeps colours multiplied by alpha while Rgba
// holds them plain, and get and set convert between the two.
double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// 8 x 8 Bayer thresholds, 0..63.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Spread of the dither: the step of the palette's colour cube.
constexpr double kDitherSpread = 51.0;
// Colours within this distance (per component, on 0..255) of a palette colour are not dithered.
constexpr int kCleanDistance = 7;

// Nearest opaque index for each colour at 6 bits per component.
const std::vector<u8>& nearest_table() {
    // Filled once, on the first call, because it compares 262144 colours with 255 palette entries
    // each. Later calls just read it.
    static const std::vector<u8> table = [] {
        std::vector<u8> t(64 * 64 * 64);
        const auto& colours = engine_palette().colours();
        const u8 white = white_index();
        for (int r = 0; r < 64; ++r) {
            for (int g = 0; g < 64; ++g) {
                for (int b = 0; b < 64; ++b) {
                    // Spreads 0..63 over 0..255, so that 63 becomes exactly 255 and 32 becomes
                    // 129.
                    const int cr = r * 255 / 63, cg = g * 255 / 63, cb = b * 255 / 63;
                    int best = 0, best_d = 1 << 30;
                    for (int i = 0; i < 256; ++i) {
                        // White means transparent in the finished picture. If a solid pixel could
                        // get this index, it would turn into a hole.
                        if (i == white) continue;
                        const int dr = colours[i].r - cr, dg = colours[i].g - cg,
                                  db = colours[i].b - cb;
                        // Green weighs most, blue least, as the eye sees them.
                        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                        // The strict comparison lets the lowest index win when two entries are
                        // equally near.
                        if (d < best_d) best_d = d, best = i;
                    }
                    // The order red, green, blue in this index must match the one in lookup.
                    t[(r * 64 + g) * 64 + b] = static_cast<u8>(best);
                }
            }
        }
        return t;
    }();
    return table;
}

u8 lookup(double r, double g, double b) {
    auto q = [](double v) {
        // The clamp is needed because dithering can push a component below 0 or above 255.
        // Rounding then picks the nearest of the 64 steps: 128 becomes 32.
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0) * 63 / 255));
    };
    return nearest_table()[(q(r) * 64 + q(g)) * 64 + q(b)];
}

}  // namespace

Rgba rgba(plat::Rgb c, double a) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, a};
}

// At t = 0 the result is x, at 1 it is y, and alpha is mixed as well. t is not clamped, so values
// outside 0..1 go past the two colours.
Rgba mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// A factor above 1 brightens until a component reaches 1. Alpha stays as it is.
Rgba scaled(const Rgba& c, double f) {
    return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a};
}

// The context is created from surface_, and members are initialised in the order of their
// declaration, so the class must declare surface_ before cr_.
Surface::Surface(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // A context made on a failed surface carries an error status itself, so this one test covers
    // both calls.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("no drawing surface");
}

Surface::~Surface() {
    // Both pointers are null after a move, and there is then nothing to release.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    // The moved-from object gives up its pointers, otherwise both destructors would release the
    // same surface and context.
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Rgba Surface::get(int x, int y) const {
    // Pending drawing must reach the pixels before they are read directly. x and y are not
    // checked.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const u32 p =
        *reinterpret_cast<const u32*>(data + static_cast<std::size_t>(y) * stride + x * 4);
    const double a = (p >> 24) / 255.0;
    // A fully clear pixel has no colour to recover, and dividing by its alpha would fail. For
    // others the division undoes the multiplication: a stored red of 64 at alpha 128 gives 0.5.
    if (a <= 0) return {0, 0, 0, 0};
    return {((p >> 16) & 0xFF) / 255.0 / a, ((p >> 8) & 0xFF) / 255.0 / a, (p & 0xFF) / 255.0 / a,
            a};
}

void Surface::set(int x, int y, const Rgba& c) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const double a = clamp01(c.a);
    // Multiplies by alpha, as Cairo expects in this format, after clamping, so that no component
    // spills into its neighbour's bits.
    auto byte = [a](double v) { return static_cast<u32>(std::lround(clamp01(v) * a * 255)); };
    *reinterpret_cast<u32*>(data + static_cast<std::size_t>(y) * stride + x * 4) =
        (static_cast<u32>(std::lround(a * 255)) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) |
        byte(c.b);
    // Cairo must be told that the pixels were changed behind its back, or later drawing could use
    // stale contents.
    cairo_surface_mark_dirty(surface_);
}

void Surface::source(const Rgba& c) const {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void set_source(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double kHalfPi = 1.57079632679490;
    // Starts a separate piece of path, so no line is drawn from an earlier point. The arcs are
    // joined by straight edges, which needs r to be at most half of w and of h. The caller fills
    // or strokes.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kHalfPi, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kHalfPi);
    cairo_arc(cr, x + r, y + h - r, r, kHalfPi, 2 * kHalfPi);
    cairo_arc(cr, x + r, y + r, r, 2 * kHalfPi, 3 * kHalfPi);
    cairo_close_path(cr);
}

void write_png_file(const Surface& s, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_flush(s.surface());
    // Written beside and renamed, so that no half-written picture is ever left under its name.
    const std::filesystem::path part = std::filesystem::path(path).concat(".part");
    std::error_code ec;
    if (cairo_surface_write_to_png(s.surface(), part.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        // The form with an error code does not throw, so a failed clean-up cannot hide the error
        // reported next.
        std::filesystem::remove(part, ec);
        throw std::runtime_error("cannot write " + path.string());
    }
    std::filesystem::rename(part, path);
}

Surface scaled_copy(const Surface& source, int width, int height) {
    Surface out(width, height);
    cairo_t* cr = out.cr();
    // The scale is set before the source so that it stretches the source too. The casts keep the
    // ratio from being cut to a whole number.
    cairo_scale(cr, static_cast<double>(width) / source.width(),
                static_cast<double>(height) / source.height());
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_surface_flush(out.surface());
    return out;
}

void darken_rim(Surface& s, double factor) {
    const int w = s.width(), h = s.height();
    // The rim is judged on a copy of the pixels, because the loop below changes the colour and
    // alpha of the surface as it goes.
    std::vector<Rgba> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = s.get(x, y);
    // Positions outside the picture count as clear, so a solid pixel on the border is part of the
    // rim. The loop tests the four direct neighbours; a gap on the diagonal does not count.
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               px[static_cast<std::size_t>(y) * w + x].a >= 0.5;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!solid(x, y)) continue;
            if (solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1)) continue;
            Rgba c = scaled(px[static_cast<std::size_t>(y) * w + x], factor);
            // Rim pixels may be as little as half opaque. Full alpha makes quantise use the
            // darkened colour without blending in the matte.
            c.a = 1;
            s.set(x, y, c);
        }
    }
}

const plat::Palette& engine_palette() {
    static const plat::Palette palette(Make_Engine_Colour_Table());
    return palette;
}

// The search runs once. The same index is the background of quantise and the one entry skipped by
// nearest_table.
u8 white_index() {
    static const u8 white = engine_palette().nearest({0xFF, 0xFF, 0xFF});
    return white;
}

// Gives the nearest colour without dithering and, through the table, never the transparent index.
u8 opaque_index(plat::Rgb c) {
    return lookup(c.r, c.g, c.b);
}

Indexed quantise(const Surface& s, plat::Rgb matte) {
    Indexed out{s.width(), s.height(),
                std::vector<u8>(static_cast<std::size_t>(s.width()) * s.height(), white_index())};
    const auto& colours = engine_palette().colours();
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const Rgba c = s.get(x, y);
            // A pixel less than half opaque keeps the transparent index it was filled with.
            if (c.a < 0.5) continue;
            // Blends the colour onto the matte by its alpha: full red at alpha 0.6 on a black
            // matte gives 153.
            const double r = (c.r * c.a + matte.r / 255.0 * (1 - c.a)) * 255;
            const double g = (c.g * c.a + matte.g / 255.0 * (1 - c.a)) * 255;
            const double b = (c.b * c.a + matte.b / 255.0 * (1 - c.a)) * 255;
            u8 index = lookup(r, g, b);
            const plat::Rgb near = colours[index];
            // A colour already close to a palette entry in all three components is left flat, as
            // dithering would only speckle it.
            const bool clean = std::abs(near.r - r) <= kCleanDistance &&
                               std::abs(near.g - g) <= kCleanDistance &&
                               std::abs(near.b - b) <= kCleanDistance;
            if (!clean) {
                // The threshold becomes an offset of about -25 to +25, repeated every 8 pixels
                // both ways. The same offset goes to all three components, so neighbouring pixels
                // vary in brightness and average out near the wanted colour.
                const double d = ((kBayer[y & 7][x & 7] + 0.5) / 64.0 - 0.5) * kDitherSpread;
                index = lookup(r + d, g + d, b + d);
            }
            out.at(x, y) = index;
        }
    }
    return out;
}

}  // namespace contentgen
