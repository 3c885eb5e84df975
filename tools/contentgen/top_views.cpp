// Top views, the layout editor's frame and the family tree's pictures, drawn with Cairo.
#include "tools/contentgen/top_views.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/contentgen/content_colour.h"
#include "tools/contentgen/scenery.h"

namespace contentgen {
namespace {

// Draws small pictures with Cairo, each public function building one Surface of the asked size,
// painting it back to front and returning it by value. What a drawing leaves unpainted stays
// transparent, which gives plants, accessories and marks their outline. The solid shapes go
// through fill_domed, which shades and outlines the path its caller has just built, then leaves
// the path empty and its own colour and line width set. Callers therefore set their colour and
// width again before drawing on.
constexpr double kPi = 3.14159265358979;

// Fills the current path with a radial shade: lit at the upper left, `c` at the rim.
void fill_domed(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // The inner circle lies wholly inside the outer one: its centre is about 0.42 r off and its
    // radius is 0.1 r, so it reaches 0.52 r. Paint beyond the outer circle keeps the last stop's
    // colour, so a path may stick out past r and is simply dark there.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    const Rgba lit = mix(c, {1, 1, 1, 1}, 0.35), dark = scaled(c, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
    // The plain colour sits at 0.6 of the way out; the last stretch darkens towards the edge,
    // which makes the shape look round.
    cairo_pattern_add_color_stop_rgb(p, 0.6, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be dropped before the fill.
    cairo_pattern_destroy(p);
    // Keeps the path so that the stroke below outlines the same shape; the stroke then clears it
    // for the caller's next shape.
    cairo_fill_preserve(cr);
    set_source(cr, scaled(c, 0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// One leaf from the crown (cx, cy) out to angle `a`, `length` long and `breadth` wide.
void leaf(cairo_t* cr, double cx, double cy, double a, double length, double breadth,
          const Rgba& c) {
    // Everything up to the restore is drawn with the crown as origin and the leaf along the x
    // axis, so one shape and one gradient serve every angle. The restore also gives the caller
    // back its colour and line width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    // The curve reaches only three quarters of its control points' offset, so a breadth of 4 gives
    // a leaf 3 wide on each side of its midrib, 6 in all, near the middle of its length.
    cairo_curve_to(cr, length * 0.3, -breadth, length * 0.75, -breadth, length, 0);
    cairo_curve_to(cr, length * 0.75, breadth, length * 0.3, breadth, 0, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, length, 0);
    const Rgba base = scaled(c, 0.75), tip = mix(c, {1, 1, 1, 1}, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 0, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, tip.r, tip.g, tip.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    set_source(cr, scaled(c, 0.5));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A gender sign: a ring with a cross below (female) or an arrow to the upper right (male).
void sex_sign(cairo_t* cr, double side, bool male) {
    // The ring moves off centre to make room for its tail. With side 20 the radius is 4; the male
    // ring sits at (8.8, 11.2) and its arrow ends at (16.4, 3.6), the female ring at (10, 8.4) and
    // its stem ends at y 16.8.
    const double r = side * 0.2, cx = side * (male ? 0.44 : 0.5), cy = side * (male ? 0.56 : 0.42);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, std::max(1.5, side * 0.09));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_stroke(cr);
    if (male) {
        // The cosine of 45 degrees times r: the shaft starts on the ring itself, not at its
        // centre. y grows downwards, so subtracting goes up.
        const double d = r * 0.7071;
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx + r * 1.9, cy - r * 1.9);
        cairo_move_to(cr, cx + r * 1.0, cy - r * 1.9);
        cairo_line_to(cr, cx + r * 1.9, cy - r * 1.9);
        cairo_line_to(cr, cx + r * 1.9, cy - r * 1.0);
    } else {
        cairo_move_to(cr, cx, cy + r);
        cairo_line_to(cr, cx, cy + r * 2.1);
        cairo_move_to(cr, cx - r * 0.6, cy + r * 1.55);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 1.55);
    }
    cairo_stroke(cr);
}

}  // namespace

Surface plant_top_surface(const Json& plant, int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    const std::string form = plant.at("form").get<std::string>();
    const Rgba c = rgba(rgb_of(plant.at("colour")));
    // The shorter side sets the reach, less one pixel for the outline: 64 x 48 gives 23.
    const double cx = width / 2.0, cy = height / 2.0, reach = std::min(width, height) / 2.0 - 1;
    // Seeding with the plant's own code ties the leaf pattern to the plant instead of to the order
    // in which pictures are made.
    Random r(static_cast<unsigned>(plant.at("code").get<int>()));
    // Leaves by form: how many, how long and how broad (as parts of the reach).
    int count = 9;
    // These defaults stand for any form not named below. No length exceeds 1, so no leaf grows
    // past the reach.
    double length = 0.95, breadth = 0.16;
    if (form == "cabomba") {
        count = 16, length = 0.9, breadth = 0.1;
    } else if (form == "sword") {
        count = 10, length = 0.98, breadth = 0.22;
    } else if (form == "fern") {
        count = 7, length = 0.92, breadth = 0.2;
    } else if (form == "ribbon") {
        count = 12, length = 1.0, breadth = 0.07;
    }
    for (int i = 0; i < count; ++i) {
        // Leaves are spread evenly, then each is turned by up to 0.2 radians either way; nine
        // leaves stand about 0.70 apart, so the jitter breaks the regularity without opening large
        // gaps.
        const double a = 2 * kPi * i / count + r.range(-0.2, 0.2);
        leaf(cr, cx, cy, a, reach * length * r.range(0.75, 1.0), reach * breadth,
             scaled(c, r.range(0.85, 1.1)));
    }
    // Drawn last to cover the point where the leaves meet. The least radius of 1.5 keeps the crown
    // visible in tiny pictures.
    cairo_arc(cr, cx, cy, std::max(1.5, reach * 0.12), 0, 2 * kPi);
    set_source(cr, scaled(c, 0.55));
    cairo_fill(cr);
    return s;
}

Surface accessory_top_surface(const Json& accessory, int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    const std::string form = accessory.at("form").get<std::string>();
    const Rgba c = rgba(rgb_of(accessory.at("colour")));
    // The half axes stop 1.5 pixels short of the edge, which leaves room for the outline.
    const double cx = width / 2.0, cy = height / 2.0, rx = width / 2.0 - 1.5,
                 ry = height / 2.0 - 1.5;
    // Only the stone at the end draws from this; the named forms look the same for every id.
    Random r(static_cast<unsigned>(accessory.at("id").get<int>()));
    if (form == "driftwood") {
        // A bent branch with two side twigs.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The same branch is stroked twice, first wide and dark, then narrower in the plain
        // colour, so the dark shows as an outline. With ry 20 the widths are 11 and 7, leaving 2
        // pixels of dark on each side.
        for (const double w : {ry * 0.55, ry * 0.35}) {
            cairo_set_line_width(cr, w);
            set_source(cr, w > ry * 0.5 ? scaled(c, 0.6) : c);
            cairo_move_to(cr, 2, cy + ry * 0.4);
            cairo_curve_to(cr, width * 0.35, cy - ry * 0.5, width * 0.6, cy + ry * 0.5, width - 2,
                           cy - ry * 0.3);
            cairo_move_to(cr, width * 0.4, cy);
            cairo_line_to(cr, width * 0.5, 2);
            cairo_move_to(cr, width * 0.7, cy + ry * 0.1);
            cairo_line_to(cr, width * 0.82, height - 2);
            cairo_stroke(cr);
        }
        return s;
    }
    if (form == "shipwreck") {
        // The hull: pointed at the bow, planks across the deck.
        cairo_move_to(cr, 1.5, cy - ry * 0.8);
        cairo_line_to(cr, width * 0.7, cy - ry * 0.8);
        // The last control point coincides with the end point, and the next curve starts the same
        // way, so the two sides meet in a point at the bow.
        cairo_curve_to(cr, width * 0.9, cy - ry * 0.6, width - 1.5, cy, width - 1.5, cy);
        cairo_curve_to(cr, width - 1.5, cy, width * 0.9, cy + ry * 0.6, width * 0.7, cy + ry * 0.8);
        cairo_line_to(cr, 1.5, cy + ry * 0.8);
        cairo_close_path(cr);
        fill_domed(cr, cx, cy, std::max(rx, ry), c);
        set_source(cr, scaled(c, 0.55));
        cairo_set_line_width(cr, 0.8);
        // Planks stop where the hull begins to narrow: at width 60 they run from x 5 to 41, ten
        // lines, all stroked at once below.
        for (double x = 5; x < width * 0.7; x += 4) {
            cairo_move_to(cr, x, cy - ry * 0.75);
            cairo_line_to(cr, x, cy + ry * 0.75);
        }
        cairo_stroke(cr);
        return s;
    }
    if (form == "pot") {
        // The pot lies on its side: an open ring and its body.
        cairo_rectangle(cr, 1.5, cy - ry * 0.7, width * 0.7, ry * 1.4);
        fill_domed(cr, cx, cy, std::max(rx, ry), c);
        cairo_save(cr);
        cairo_translate(cr, width * 0.72, cy);
        cairo_scale(cr, rx * 0.3, ry * 0.9);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Restoring before the fill keeps the ellipse, since the path is not part of the saved
        // state, but drops the uneven scale, which would otherwise distort the shading and the
        // outline's width.
        cairo_restore(cr);
        fill_domed(cr, width * 0.72, cy, ry, scaled(c, 0.8));
        return s;
    }
    // A rock (and any other form): an irregular rounded stone.
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        // One factor serves both axes, so each corner moves along its own ray, between 80 and 100
        // percent of the way out, and the outline cannot cross itself.
        const double a = 2 * kPi * i / 10, k = r.range(0.8, 1.0);
        cairo_line_to(cr, cx + rx * k * std::cos(a), cy + ry * k * std::sin(a));
    }
    cairo_close_path(cr);
    fill_domed(cr, cx, cy, std::max(rx, ry), c);
    return s;
}

Surface layout_frame_surface(int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    // The floor seen through the water: pale sand.
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_pattern_t* floor = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(floor, 0, 0.80, 0.86, 0.82);
    cairo_pattern_add_color_stop_rgb(floor, 1, 0.86, 0.80, 0.66);
    cairo_set_source(cr, floor);
    cairo_pattern_destroy(floor);
    cairo_fill(cr);
    // The rim: a dark frame with a lighter bevel on its inner edge.
    const double rim = 6;
    // A stroke lies half on each side of its path, so insetting by half the rim makes the 6 pixel
    // band run from the picture's edge inwards.
    rounded_rect(cr, rim / 2, rim / 2, width - rim, height - rim, 4);
    cairo_set_source_rgb(cr, 0.14, 0.16, 0.18);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    rounded_rect(cr, rim, rim, width - 2 * rim, height - 2 * rim, 2);
    cairo_set_source_rgb(cr, 0.42, 0.46, 0.50);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return s;
}

Surface tree_box_surface(int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    // The half pixel inset puts the 1 pixel border exactly on the outermost pixels, so it stays
    // sharp on the straight sides.
    rounded_rect(cr, 0.5, 0.5, width - 1, height - 1, 5);
    cairo_pattern_t* paper = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(paper, 0, 1.0, 0.99, 0.90);
    cairo_pattern_add_color_stop_rgb(paper, 1, 0.96, 0.92, 0.78);
    cairo_set_source(cr, paper);
    cairo_pattern_destroy(paper);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.45, 0.30);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return s;
}

Surface tree_mark_surface(int id, int side) {
    Surface s(side, side);
    cairo_t* cr = s.cr();
    // A round badge in the mark's colour.
    static const Rgba kColours[] = {{0.90, 0.35, 0.55, 1}, {0.20, 0.42, 0.85, 1},
                                    {0.92, 0.55, 0.15, 1}, {0.55, 0.58, 0.62, 1},
                                    {0.25, 0.68, 0.30, 1}, {0.30, 0.30, 0.32, 1}};
    // An id outside 4001 to 4006 takes the nearest end's colour, and the switch below gives it the
    // default sign.
    const Rgba c = kColours[std::clamp(id - 4001, 0, 5)];
    const double m = side / 2.0;
    cairo_arc(cr, m, m, m - 1, 0, 2 * kPi);
    fill_domed(cr, m, m, m - 1, c);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, std::max(1.5, side * 0.1));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (id) {
        case 4001:
        case 4002:
            sex_sign(cr, side, id == 4002);
            // The gender signs and the dot paint themselves and return here; the other signs only
            // build a path, which the shared stroke after the switch draws.
            return s;
        case 4003:  // exported: an arrow leaving to the right
            cairo_move_to(cr, side * 0.25, m);
            cairo_line_to(cr, side * 0.75, m);
            cairo_move_to(cr, side * 0.55, side * 0.3);
            cairo_line_to(cr, side * 0.75, m);
            cairo_line_to(cr, side * 0.55, side * 0.7);
            break;
        case 4004:  // kept: a dot in the middle
            cairo_arc(cr, m, m, side * 0.14, 0, 2 * kPi);
            cairo_fill(cr);
            return s;
        case 4005:  // alive: a tick
            cairo_move_to(cr, side * 0.28, side * 0.52);
            cairo_line_to(cr, side * 0.44, side * 0.68);
            cairo_line_to(cr, side * 0.72, side * 0.32);
            break;
        default:  // dead: a cross
            cairo_move_to(cr, m, side * 0.22);
            cairo_line_to(cr, m, side * 0.78);
            cairo_move_to(cr, side * 0.32, side * 0.4);
            cairo_line_to(cr, side * 0.68, side * 0.4);
            break;
    }
    cairo_stroke(cr);
    return s;
}

}  // namespace contentgen
