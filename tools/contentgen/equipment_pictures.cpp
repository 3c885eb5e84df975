// The tank's equipment and the list pictures' stand-ins, drawn with Cairo.
#include "tools/contentgen/equipment_pictures.h"

#include <algorithm>
#include <cmath>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;

// A horizontal gradient across [x0, x1]: dark at both sides, lit a little left of the middle, so
// a cylinder or a moulded box reads as round under light from the upper left.
cairo_pattern_t* side_lit(double x0, double x1, const Rgba& c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgba dark = scaled(c, 0.55), lit = mix(c, {1, 1, 1, 1}, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, dark.r, dark.g, dark.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.35, lit.r, lit.g, lit.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, c.a);
    return p;
}

void fill_with(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void bubble(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.80, 0.92, 0.96, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.45, 0.62, 0.70, 1);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.3, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

const Rgba kFilterBody{0.20, 0.24, 0.26, 1};
const Rgba kHeaterCap{0.12, 0.13, 0.15, 1};

}  // namespace

// An internal filter: a moulded body with an intake grille, a motor head, and a stream of
// bubbles leaving its outlet. Each frame moves the bubbles a quarter of their spacing up.
Surface filter_frame_surface(int frame, int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    const double body_x = 4, body_w = width - 14, head_h = 18, top = 22;
    // Motor head with a rim.
    rounded_rect(cr, body_x - 1, top, body_w + 2, head_h, 3);
    fill_with(cr, side_lit(body_x - 1, body_x + body_w + 1, scaled(kFilterBody, 0.8)));
    cairo_set_source_rgba(cr, 0.35, 0.40, 0.42, 1);
    cairo_rectangle(cr, body_x, top + head_h - 3, body_w, 2);
    cairo_fill(cr);
    // The body and its grille of horizontal intake slots.
    rounded_rect(cr, body_x, top + head_h, body_w, height - top - head_h - 2, 2.5);
    fill_with(cr, side_lit(body_x, body_x + body_w, kFilterBody));
    for (double y = top + head_h + 8; y < height - 10; y += 5) {
        rounded_rect(cr, body_x + 4, y, body_w - 8, 2, 1);
        cairo_set_source_rgba(cr, 0.06, 0.07, 0.08, 1);
        cairo_fill(cr);
    }
    // Outlet nozzle pointing right, at the head.
    const double nozzle_y = top + 6;
    rounded_rect(cr, body_x + body_w - 2, nozzle_y, 9, 5, 1.5);
    fill_with(cr, side_lit(body_x + body_w, body_x + body_w + 9, scaled(kFilterBody, 0.9)));
    // Suction cup holding it to the glass.
    cairo_arc(cr, body_x + body_w / 2, top + head_h + 4, 3, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.55, 0.62, 0.60, 1);
    cairo_fill(cr);
    // Bubbles rising from the outlet, wavering a little.
    const double spacing = 8, phase = frame * spacing / 4;
    const double out_x = body_x + body_w + 5;
    for (int k = 0; k < 4; ++k) {
        const double y = nozzle_y - 2 - (k * spacing + phase);
        if (y < 2) continue;
        const double x = out_x + std::sin((y + frame) * 0.5) * 1.2;
        bubble(cr, x, y, 1.4 + 0.35 * ((k + frame) % 3));
    }
    return s;
}

Surface filter_top_surface(int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    rounded_rect(cr, 1.5, 2.5, width - 7, height - 5, 3);
    fill_with(cr, side_lit(1.5, width - 5.5, kFilterBody));
    // The motor's round lid and the outlet.
    cairo_arc(cr, (width - 5) / 2.0, height / 2.0, height * 0.28, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.34, 0.38, 0.40, 1);
    cairo_fill(cr);
    rounded_rect(cr, width - 7, height / 2.0 - 2, 6, 4, 1.5);
    cairo_set_source_rgba(cr, 0.26, 0.30, 0.32, 1);
    cairo_fill(cr);
    return s;
}

// A glass rod heater: black cap with a temperature dial and a pilot lamp, a glass tube holding
// a copper coil on a ceramic core, and two suction cups.
Surface heater_surface(int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    const double cap_h = 20, x = 1.5, w = width - 3;
    // Glass tube: pale, brighter along its lit side.
    rounded_rect(cr, x + 0.5, cap_h - 2, w - 1, height - cap_h, (w - 1) / 2);
    fill_with(cr, side_lit(x, x + w, {0.70, 0.82, 0.84, 1}));
    // Ceramic core and the coil wound round it.
    const double core_top = cap_h + 6, core_bottom = height - 10;
    cairo_rectangle(cr, x + w / 2 - 1.5, core_top, 3, core_bottom - core_top);
    fill_with(cr, side_lit(x + w / 2 - 1.5, x + w / 2 + 1.5, {0.88, 0.84, 0.76, 1}));
    cairo_set_line_width(cr, 1);
    for (double y = core_top + 4; y < core_bottom - 20; y += 2.5) {
        cairo_move_to(cr, x + w / 2 - 2.5, y);
        cairo_line_to(cr, x + w / 2 + 2.5, y + 1.2);
        cairo_set_source_rgba(cr, 0.72, 0.42, 0.20, 1);
        cairo_stroke(cr);
    }
    // Suction cups.
    for (double y : {cap_h + 22.0, height - 30.0}) {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, w / 2 + 0.5, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.62, 0.74, 0.72, 1);
        cairo_fill(cr);
    }
    // The cap with its dial, and the pilot lamp glowing orange.
    rounded_rect(cr, x, 1, w, cap_h, 2);
    fill_with(cr, side_lit(x, x + w, kHeaterCap));
    cairo_arc(cr, x + w / 2, 6, 2.6, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.42, 0.45, 0.48, 1);
    cairo_fill(cr);
    cairo_arc(cr, x + w / 2, 14, 1.6, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1.0, 0.55, 0.15, 1);
    cairo_fill(cr);
    return s;
}

Surface heater_top_surface(int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    rounded_rect(cr, 1.5, 1.5, width - 3, height - 3, (width - 3) / 2.0);
    fill_with(cr, side_lit(1.5, width - 1.5, {0.70, 0.82, 0.84, 1}));
    rounded_rect(cr, 1.5, 1.5, width - 3, 9, 2);
    fill_with(cr, side_lit(1.5, width - 1.5, kHeaterCap));
    cairo_arc(cr, width / 2.0, 5.5, 1.6, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1.0, 0.55, 0.15, 1);
    cairo_fill(cr);
    return s;
}

// The list picture of an item that has none: a pale water card with a fish's outline.
Surface no_picture_surface(int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    rounded_rect(cr, 0.5, 0.5, width - 1, height - 1, 4);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgba(water, 0, 0.80, 0.90, 0.94, 1);
    cairo_pattern_add_color_stop_rgba(water, 1, 0.62, 0.78, 0.85, 1);
    cairo_set_source(cr, water);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(water);
    cairo_set_source_rgba(cr, 0.45, 0.60, 0.68, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A fish's silhouette: body and tail.
    const double cx = width * 0.46, cy = height * 0.52, rx = width * 0.24, ry = height * 0.17;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_move_to(cr, cx + rx * 0.85, cy);
    cairo_line_to(cr, cx + rx * 1.55, cy - ry * 1.0);
    cairo_line_to(cr, cx + rx * 1.45, cy);
    cairo_line_to(cr, cx + rx * 1.55, cy + ry * 1.0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.50, 0.66, 0.74, 1);
    cairo_fill(cr);
    cairo_arc(cr, cx - rx * 0.55, cy - ry * 0.2, std::max(1.0, ry * 0.18), 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.80, 0.90, 0.94, 1);
    cairo_fill(cr);
    return s;
}

// Laid over a dead fish's picture: a black mourning ribbon in the upper right corner; the rest
// stays transparent so the fish shows through.
Surface dead_marker_surface(int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    const double cx = width * 0.80, cy = height * 0.22, r = std::min(width, height) * 0.16;
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.09, 1);
    // Two loops of the bow.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * r * 1.6, cy - r * 1.3, cx + side * r * 1.8, cy + r * 0.6, cx,
                       cy);
        cairo_fill(cr);
    }
    // Two tails hanging down and apart.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx - side * r * 0.15, cy);
        cairo_line_to(cr, cx + side * r * 0.9, cy + r * 2.1);
        cairo_line_to(cr, cx + side * r * 0.45, cy + r * 2.2);
        cairo_line_to(cr, cx + side * r * 0.2, cy + r * 0.2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.32, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.22, 0.22, 0.24, 1);
    cairo_fill(cr);
    return s;
}

}  // namespace contentgen
