// The engine's cursors drawn with Cairo: a hand with a pointing finger, a ring of bubbles turning
// for the busy cursor, and the finger tapping the glass with ripples spreading.
#include "tools/contentgen/cursor_pictures.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kBusyFrames = 8;
constexpr int kTapFrames = 3;

// A hand seen from the side of the palm, its index finger pointing up with the tip at (x, y),
// outlined in black on white so that it shows on any water.
void pointing_hand(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_new_path(cr);
    cairo_move_to(cr, -2.5, 3);
    cairo_arc(cr, 0, 2.5, 2.5, kPi, 0);  // the finger's tip
    cairo_line_to(cr, 2.5, 10);
    // Knuckles of the folded fingers.
    cairo_arc(cr, 4.7, 11.5, 2.2, kPi, 0);
    cairo_arc(cr, 9, 12.5, 2.2, kPi, 0);
    cairo_arc(cr, 13.2, 13.5, 2.1, kPi, 0);
    cairo_line_to(cr, 15.3, 20);
    cairo_curve_to(cr, 15.3, 25, 12, 27, 8, 27);
    cairo_line_to(cr, 3, 27);
    cairo_curve_to(cr, 0, 27, -2, 25, -4, 22);
    // The thumb.
    cairo_line_to(cr, -7.5, 16.5);
    cairo_curve_to(cr, -8.5, 14.5, -6, 13, -4.5, 14.5);
    cairo_line_to(cr, -2.5, 16.5);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Creases between the folded fingers.
    cairo_set_line_width(cr, 0.8);
    for (const double k : {6.9, 11.1}) {
        cairo_move_to(cr, k, 12.5);
        cairo_line_to(cr, k, 16);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Ring `k` (0 the first) of the ripples round (x, y), fading as it grows.
void ripple(cairo_t* cr, double x, double y, double r, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.45);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2.4);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_stroke(cr);
}

// Busy frame `frame`: eight bubbles on a ring, the one at the frame's place largest and whitest,
// those behind it smaller, so the ring seems to turn.
void busy_ring(cairo_t* cr, int frame) {
    const double c = kCursorSide / 2.0, ring = 10.5;
    for (int i = 0; i < kBusyFrames; ++i) {
        const int age = (frame - i + kBusyFrames) % kBusyFrames;  // 0: the leading bubble
        const double a = 2 * kPi * i / kBusyFrames - kPi / 2;
        const double r = 3.6 - 0.3 * age;
        const double x = c + ring * std::cos(a), y = c + ring * std::sin(a);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        const double shade = 0.35 + 0.6 * (1 - age / double(kBusyFrames));
        cairo_set_source_rgb(cr, shade * 0.75, shade * 0.9, shade);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.05, 0.15, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.3, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

std::string name_of(int id) {
    return "CRSR" + std::to_string(id);
}

}  // namespace

Surface cursor_surface(const std::string& name, CursorPicture& hot_spot) {
    Surface s(kCursorSide, kCursorSide);
    cairo_t* cr = s.cr();
    hot_spot.name = name;
    const int id = name.rfind("CRSR", 0) == 0 ? std::atoi(name.c_str() + 4) : 0;
    if (id == 500) {
        pointing_hand(cr, 10, 1);
        hot_spot.hot_x = 10, hot_spot.hot_y = 1;
    } else if (id >= 1000 && id < 1000 + kBusyFrames) {
        busy_ring(cr, id - 1000);
        hot_spot.hot_x = hot_spot.hot_y = kCursorSide / 2;
    } else if (id >= 1100 && id < 1100 + kTapFrames) {
        // The finger comes down on the glass; ripples spread from the touch.
        const int frame = id - 1100;
        const double tip_y = 8 + 2 * frame;
        for (int k = 0; k <= frame; ++k)
            ripple(cr, 10, 8 + 4, 4 + 4.5 * (frame - k) + 2, 1 - 0.25 * (frame - k));
        pointing_hand(cr, 10, tip_y - 4);
        hot_spot.hot_x = 10, hot_spot.hot_y = 12;
    } else {
        throw std::runtime_error("no cursor \"" + name + "\"");
    }
    cairo_surface_flush(s.surface());
    return s;
}

void write_cursor_pictures(const std::filesystem::path& out_dir) {
    const auto dir = out_dir / "pictures" / "cursors";
    std::vector<std::string> names{name_of(500)};
    for (int i = 0; i < kBusyFrames; ++i) names.push_back(name_of(1000 + i));
    for (int i = 0; i < kTapFrames; ++i) names.push_back(name_of(1100 + i));
    std::string hot_spots;
    for (const std::string& name : names) {
        CursorPicture spot;
        write_png_file(cursor_surface(name, spot), dir / (name + ".png"));
        hot_spots +=
            name + " " + std::to_string(spot.hot_x) + " " + std::to_string(spot.hot_y) + "\n";
    }
    std::ofstream out(dir / "hotspots.txt", std::ios::binary);
    out << hot_spots;
    if (!out) throw std::runtime_error("cannot write " + (dir / "hotspots.txt").string());
}

}  // namespace contentgen
