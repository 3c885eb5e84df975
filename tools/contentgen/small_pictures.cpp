// Eggs, food pieces and tablets.
#include "tools/contentgen/small_pictures.h"

#include <cmath>

#include "tools/contentgen/content_colour.h"
#include "tools/contentgen/scenery.h"

namespace contentgen {

namespace {

// Draws eggs, food pieces and medicine tablets with Cairo, mostly out of one shaded disc. The
// public functions each make a Surface, draw on its context and return it. The clutch repeats the
// egg, and the food heap pastes enlarged food pieces. Scattered positions come from a Random
// seeded from the picture size or the food's id, so the seed does not change between runs.
constexpr double kPi = 3.14159265358979;

void disc(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, std::min(1.0, c.r * 1.5 + 0.15),
                                      std::min(1.0, c.g * 1.5 + 0.15),
                                      std::min(1.0, c.b * 1.5 + 0.15), c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6, c.a);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// One egg centred at (x, y) of radius r at development t (0..1).
void egg(cairo_t* cr, double x, double y, double r, double t) {
    disc(cr, x, y, r, {0.93, 0.90, 0.72, 1});
    // The yolk shrinks as the young grows; its eyes darken.
    disc(cr, x + r * 0.1, y + r * 0.1, r * (0.55 - 0.25 * t), {0.95, 0.72, 0.30, 1});
    // The eye appears after 0.3 and is fully dark from about 0.71. With two stages, stage 1 has t
    // = 0.5 and an eye of opacity 0.7.
    if (t > 0.3) {
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, std::min(1.0, t * 1.4));
        cairo_arc(cr, x - r * 0.35, y - r * 0.2, r * 0.22, 0, 2 * kPi);
        cairo_fill(cr);
    }
    if (t > 0.6) {
        cairo_set_source_rgba(cr, 0.55, 0.5, 0.42, 1);
        cairo_set_line_width(cr, r * 0.22);
        // The curled young is an arc from 36 to 198 degrees. Cairo's angles turn clockwise on
        // screen, so it lies along the lower side of the egg.
        cairo_arc(cr, x, y, r * 0.55, kPi * 0.2, kPi * 1.1);
        cairo_stroke(cr);
    }
}

void worm(cairo_t* cr, const Rgba& c, int w, int h, double phase) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 1.5, h / 2.0 + std::sin(phase) * h * 0.3);
    for (double x = 1.5; x <= w - 1.5; x += 1) {
        const double y = h / 2.0 + std::sin(phase + x * 0.7) * h * 0.3;
        cairo_line_to(cr, x, y);
    }
    cairo_set_source_rgba(cr, c.r * 0.5, c.g * 0.5, c.b * 0.5, 1);
    cairo_set_line_width(cr, 2.6);
    // The path is kept and stroked again in the full colour, one pixel narrower, which leaves a
    // dark outline of half a pixel on both sides.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

}  // namespace

Surface egg_surface(int stage, int stages) {
    Surface s(kEggSide, kEggSide);
    // The radius of 2.6 leaves a small margin in the 6-pixel square. A species without egg stages
    // passes 0 for stages, and the test then avoids a division by zero.
    egg(s.cr(), kEggSide / 2.0, kEggSide / 2.0, kEggSide / 2.0 - 0.4,
        stages > 0 ? static_cast<double>(stage) / stages : 0);
    return s;
}

Surface clutch_surface(int width, int height) {
    Surface s(width, height);
    Random r(static_cast<unsigned>(width * 7 + height));
    // One egg for every 40 square pixels: 64 x 32 gives 51. Later eggs cover earlier ones. Centres
    // keep 3 pixels from the edges, so both sides should be at least 6.
    for (int i = 0; i < width * height / 40; ++i)
        egg(s.cr(), r.range(3, width - 3), r.range(3, height - 3), 2.6, 0);
    return s;
}

Surface food_piece_surface(const Json& food, int index) {
    const std::string piece = food.at("piece").get<std::string>();
    const Rgba c = rgba(rgb_of(food.at("colour")));
    Random r(static_cast<unsigned>(food.at("id").get<int>() + index));
    if (piece == "worm" || piece == "larva") {
        Surface s(12, 8);
        // Each index moves the wave on by a quarter turn, so indices 0 to 3 make one full cycle
        // and index 4 would match index 0.
        worm(s.cr(), c, 12, 8, index * kPi / 2);
        return s;
    }
    if (piece == "shrimp") {
        Surface s(10, 7);
        cairo_t* cr = s.cr();
        // Four overlapping discs form an arched body, shrinking from radius 1.7 at the left to 1.4
        // at the right, where the eye goes.
        for (int k = 0; k < 4; ++k)
            disc(cr, 2.5 + k * 1.6, 3.5 - std::sin(k * 0.8) * 1.2, 1.7 - k * 0.1, c);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
        cairo_rectangle(cr, 7.5, 1.5, 1, 1);
        cairo_fill(cr);
        return s;
    }
    // A kind not named here gets an 8-pixel square, and unless it is a flake it is drawn below as
    // a plain disc without an error.
    const int side = piece == "pellet" ? 6 : piece == "dust" ? 5 : piece == "disc" ? 9 : 8;
    Surface s(side, side);
    cairo_t* cr = s.cr();
    if (piece == "flake") {
        // A thin irregular flake with a lighter fleck.
        cairo_move_to(cr, r.range(0, 2), r.range(1, 3));
        cairo_line_to(cr, r.range(4, 7), r.range(0, 1.5));
        cairo_line_to(cr, r.range(6.5, 8), r.range(4, 7));
        cairo_line_to(cr, r.range(1, 4), r.range(6.5, 8));
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
        // The fill keeps the path so that the same random outline can be stroked.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, c.r * 0.55, c.g * 0.55, c.b * 0.55, 1);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        disc(cr, 4, 4, 1.2, scaled(c, 1.3));
    } else if (piece == "dust") {
        // Centres between 1 and 4 with a radius of 0.9 keep the specks inside the 5-pixel square.
        for (int k = 0; k < 4; ++k) disc(cr, r.range(1, 4), r.range(1, 4), 0.9, c);
    } else {
        disc(cr, side / 2.0, side / 2.0, side / 2.0 - 0.5, c);
        if (piece == "disc") {
            cairo_set_source_rgba(cr, c.r * 0.6, c.g * 0.6, c.b * 0.6, 1);
            cairo_set_line_width(cr, 0.8);
            cairo_arc(cr, side / 2.0, side / 2.0, side / 2.0 - 2, 0, 2 * kPi);
            cairo_stroke(cr);
        }
    }
    return s;
}

Surface food_heap_surface(const Json& food, int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    Random r(static_cast<unsigned>(food.at("id").get<int>()));
    // The 14 pieces reuse indices 0 to 3, so the heap shows four different pieces, with later ones
    // on top.
    for (int i = 0; i < 14; ++i) {
        const Surface piece = food_piece_surface(food, i % 4);
        const double scale = 2.2;
        cairo_save(cr);
        // Moving before scaling keeps the offsets in pixels of the heap. A 12-pixel worm becomes
        // 26.4 wide, so the heap must be at least 34.4 wide for the margins of 4 to hold.
        cairo_translate(cr, r.range(4, width - piece.width() * scale - 4),
                        height * 0.35 + r.range(0, height * 0.6 - piece.height() * scale));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, piece.surface(), 0, 0);
        cairo_paint(cr);
        // Without the restore, the shift and scale would add up from piece to piece.
        cairo_restore(cr);
    }
    return s;
}

Surface tablets_surface(const Rgba& colour, int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    const double r = std::min(width, height) * 0.26;
    const double at[][2] = {{0.34, 0.6}, {0.66, 0.42}};
    for (const auto& p : at) {
        const double x = width * p[0], y = height * p[1];
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The squash makes the round discs look tilted. It also applies to the rim's offset of 2,
        // which shows as 1.5 pixels below the face.
        cairo_scale(cr, 1, 0.75);
        // The tablet's rim, then its face with a score line.
        disc(cr, 0, 2, r, scaled(colour, 0.7));
        disc(cr, 0, 0, r, colour);
        cairo_set_source_rgba(cr, colour.r * 0.55, colour.g * 0.55, colour.b * 0.55, 1);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, -r * 0.7, 0);
        cairo_line_to(cr, r * 0.7, 0);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return s;
}

}  // namespace contentgen
