// Gravel, backdrops, plants and accessories drawn with Cairo paths and gradients.
#include "tools/contentgen/scenery.h"

#include <algorithm>
#include <cmath>

#include "tools/contentgen/content_colour.h"

namespace contentgen {

namespace {

constexpr double kPi = 3.14159265358979;

// Water colours near the surface, halfway and at the bottom: colours of the palette one step apart
// in every component, so that the dither between two of them mixes just those two.
const Rgba kWaterTop{0.6, 0.8, 0.8, 1};
const Rgba kWaterMiddle{0.4, 0.6, 0.6, 1};
const Rgba kWaterBottom{0.2, 0.4, 0.4, 1};

// One factor `f` scales all three components together, so the tone gets lighter or darker as a
// whole, and each component then moves up to 0.02 on its own. With 0.5 and an `amount` of 0.2 the
// result lies between 0.38 and 0.62. The alpha of `c` is dropped: the result is opaque.
Rgba jitter(Random& r, const Rgba& c, double amount) {
    const double f = 1 + r.range(-amount, amount);
    return {std::clamp(c.r * f + r.range(-0.02, 0.02), 0.0, 1.0),
            std::clamp(c.g * f + r.range(-0.02, 0.02), 0.0, 1.0),
            std::clamp(c.b * f + r.range(-0.02, 0.02), 0.0, 1.0), 1};
}

void add_stop(cairo_pattern_t* p, double at, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// Fills the current path with `c` shaded from `f0` at (x0, y0) over `c` itself halfway to `f1`
// at (x1, y1), and outlines it in a darker tone when `outline` is above 0.
void fill_gradient(cairo_t* cr, const Rgba& c, double x0, double y0, double f0, double x1,
                   double y1, double f1, double outline) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    add_stop(p, 0, scaled(c, f0));
    add_stop(p, 0.5, c);
    add_stop(p, 1, scaled(c, f1));
    // The context takes its own reference to the pattern here, so ours can be released at once,
    // before the fill.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    if (outline <= 0) {
        cairo_fill(cr);
        return;
    }
    // A plain fill would consume the path and leave the stroke nothing to follow. Both ways out of
    // this function end with an empty path, which the painters rely on when they start their next
    // shape.
    cairo_fill_preserve(cr);
    set_source(cr, scaled(c, 0.45));
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

// A filled ellipse shaded as a rounded body lit from the upper left.
void shaded_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& c,
                    double outline) {
    // The scale applies only while the unit circle becomes a path. It is undone before the stroke,
    // as otherwise the outline would be thicker along the longer axis. The path itself survives
    // the restore. Neither radius may be 0, since Cairo can't invert such a scale, and no path may
    // be pending, since the arc would be joined to it by a line.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // The highlight sits off centre: for radii 10 and 8 it lies 3.5 left of and 3.6 above the
    // centre, while the shading reaches its darkest on a circle of radius 11 around the centre
    // itself.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.45, 0, cx, cy,
                                                     std::max(rx, ry) * 1.1);
    add_stop(p, 0, scaled(c, 1.35));
    add_stop(p, 0.6, c);
    add_stop(p, 1, scaled(c, 0.6));
    cairo_set_source(cr, p);
    if (outline > 0) {
        cairo_fill_preserve(cr);
        set_source(cr, scaled(c, 0.4));
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(p);
}

// An irregular closed blob around (cx, cy): radii varied by smooth noise.
void blob_path(cairo_t* cr, Random& r, double cx, double cy, double rx, double ry, double rough,
               bool flat_bottom) {
    constexpr int kPoints = 14;
    double radius[kPoints];
    // All radii are drawn before the path starts, because the last point, i = 14, must reuse
    // radius[0] for the outline to meet its own beginning. `rough` has to stay below 1 to keep
    // every radius positive.
    for (double& v : radius) v = 1 + r.range(-rough, rough);
    cairo_new_path(cr);
    for (int i = 0; i <= kPoints; ++i) {
        const double a = 2 * kPi * i / kPoints;
        double x = cx + std::cos(a) * rx * radius[i % kPoints];
        double y = cy + std::sin(a) * ry * radius[i % kPoints];
        if (flat_bottom) y = std::min(y, cy + ry * 0.55);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else {
            // The curve between two points is pulled toward a spot half a step back, at the mean
            // of both radii plus 4 percent, which rounds the side outward. Both control points are
            // this same spot.
            const double pa = 2 * kPi * (i - 0.5) / kPoints;
            const double pr = (radius[(i - 1) % kPoints] + radius[i % kPoints]) / 2 * 1.04;
            double qx = cx + std::cos(pa) * rx * pr, qy = cy + std::sin(pa) * ry * pr;
            // The control point is held to the same floor as the end points. A Bezier curve stays
            // within the hull of its points, so nothing bulges below the flat bottom.
            if (flat_bottom) qy = std::min(qy, cy + ry * 0.55);
            cairo_curve_to(cr, qx, qy, qx, qy, x, y);
        }
    }
    cairo_close_path(cr);
}

// Light falling through the surface: a few pale slanting beams.
void light_beams(cairo_t* cr, Random& r, int width, int height) {
    for (int i = 0; i < 5; ++i) {
        // A beam widens by half on its way down: with w = 40 it is 40 pixels wide at the surface
        // and 60 at the lower end, where its alpha has reached 0, so no edge shows there.
        const double x = r.range(0, width), w = r.range(20, 60), slant = height * 0.35;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height * 0.8);
        add_stop(p, 0, {1, 1, 1, 0.12});
        add_stop(p, 1, {1, 1, 1, 0});
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        cairo_line_to(cr, x + w + slant, height * 0.8);
        cairo_line_to(cr, x + slant - w * 0.5, height * 0.8);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// Paints every pixel with opaque colour, so it has to come before anything else in a backdrop.
void water_gradient(cairo_t* cr, int width, int height) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
    add_stop(p, 0, kWaterTop);
    add_stop(p, 0.45, kWaterMiddle);
    add_stop(p, 1, kWaterBottom);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A colour faded into the water at `distance` (0 near .. 1 far) at height y.
Rgba hazed(const Rgba& c, double distance, double y, int height) {
    // The inner mix estimates the water colour at this height straight from top to bottom, without
    // the middle stop of water_gradient. Mixing toward it makes far things sink into the water
    // behind them.
    return mix(c, mix(kWaterTop, kWaterBottom, y / height), distance);
}

// Draws a row of overlapping boulders from just left of the picture to just past its right edge.
// `base` is the height of their feet and `peak` the greatest height of one; each is between half
// of `peak` and all of it.
void rock_range(cairo_t* cr, Random& r, int width, int height, double base, double peak,
                double distance) {
    const Rgba stone{0.42, 0.44, 0.43, 1};
    double x = -20;
    while (x < width + 20) {
        const double w = r.range(60, 150), h = r.range(peak * 0.5, peak);
        const Rgba c = hazed(jitter(r, stone, 0.2), distance, base - h / 2, height);
        // Centre and radius put the top about h above `base` and the foot about a tenth of h below
        // it, so the feet don't line up visibly. The blob is about 1.2 w wide.
        blob_path(cr, r, x + w / 2, base - h * 0.45, w * 0.6, h * 0.55, 0.15, false);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, base - h, x + w * 0.5, base);
        add_stop(p, 0, scaled(c, 1.25));
        add_stop(p, 1, scaled(c, 0.7));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The step is shorter than the boulder, so neighbours overlap and no gap opens: with w =
        // 100 the next one starts 55 to 80 pixels on. It is at least 33 pixels, so the loop ends.
        x += w * r.range(0.55, 0.8);
    }
}

// Draws 60 stems rooted 30 pixels above the bottom edge. The leaves are stroked with the colour
// and line width still set from their stem.
void distant_plants(cairo_t* cr, Random& r, int width, int height, double distance) {
    const Rgba leaf{0.22, 0.48, 0.24, 1};
    const double base = height - 30;
    for (int i = 0; i < 60; ++i) {
        const double x = r.range(-10, width + 10), h = r.range(90, 300);
        const Rgba c = hazed(jitter(r, leaf, 0.3), distance, base - h / 2, height);
        set_source(cr, c);
        cairo_set_line_width(cr, r.range(2, 5));
        const double bend = r.range(-40, 40);
        cairo_move_to(cr, x, base);
        cairo_curve_to(cr, x + bend * 0.2, base - h * 0.4, x + bend, base - h * 0.7, x + bend * 1.2,
                       base - h);
        cairo_stroke(cr);
        // Leaves along the stem.
        for (double t = 0.2; t < 1; t += r.range(0.08, 0.16)) {
            // This is a straight-line estimate of the stem's curve, so a leaf starts near the stem
            // and not exactly on it.
            const double px = x + bend * t * 1.1, py = base - h * t;
            // The side follows the height, not the leaf's number: 0.2 gives 4, even, so left, and
            // 0.33 gives 6, left again. Two leaves in a row can therefore share a side.
            const double side = (static_cast<int>(t * 20) % 2) ? 1 : -1;
            cairo_move_to(cr, px, py);
            cairo_curve_to(cr, px + side * 8, py - 6, px + side * 14, py - 4, px + side * 18,
                           py + 2);
            cairo_stroke(cr);
        }
    }
}

// One leaf shape from (x, y) along angle a, length l, width w, curving by `bend`.
void leaf_path(cairo_t* cr, double x, double y, double a, double l, double w, double bend) {
    // (dx, dy) points along the leaf and (nx, ny) across it, a quarter turn on. One curve runs out
    // to the tip on the one side and the second comes back on the other. `bend` moves the tip and
    // both control points near it: with w = 10 and bend = 4 those lie at 11 and -3 across, and the
    // tip at 4.
    const double dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx;
    const double tx = x + dx * l + nx * bend, ty = y + dy * l + ny * bend;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + dx * l * 0.3 + nx * w, y + dy * l * 0.3 + ny * w,
                   x + dx * l * 0.8 + nx * (w * 0.7 + bend),
                   y + dy * l * 0.8 + ny * (w * 0.7 + bend), tx, ty);
    cairo_curve_to(cr, x + dx * l * 0.8 - nx * (w * 0.7 - bend),
                   y + dy * l * 0.8 - ny * (w * 0.7 - bend), x + dx * l * 0.3 - nx * w,
                   y + dy * l * 0.3 - ny * w, x, y);
    cairo_close_path(cr);
}

void fill_leaf(cairo_t* cr, const Rgba& c, double x, double y, double a, double l, double w,
               double bend, bool midrib) {
    leaf_path(cr, x, y, a, l, w, bend);
    // The shading runs from a dark base to a lighter tip along the unbent axis. The fill also uses
    // up the leaf's path, so the midrib below is stroked alone.
    fill_gradient(cr, c, x, y, 0.75, x + std::cos(a) * l, y + std::sin(a) * l, 1.15, 0.8);
    if (midrib) {
        set_source(cr, scaled(c, 0.7));
        cairo_set_line_width(cr, 0.7);
        const double dx = std::cos(a), dy = std::sin(a);
        cairo_move_to(cr, x, y);
        // The rib follows the leaf's bend but stops at 95 percent of the length, short of the tip.
        cairo_curve_to(cr, x + dx * l * 0.4, y + dy * l * 0.4, x + dx * l * 0.7 - dy * bend * 0.6,
                       y + dy * l * 0.7 + dx * bend * 0.6, x + dx * l * 0.95 - dy * bend,
                       y + dy * l * 0.95 + dx * bend);
        cairo_stroke(cr);
    }
}

void draw_cabomba(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    // Integer division, with at least three stems for narrow pictures: a width of 60 gives 4
    // stems, a width of 40 would give 2 and gets 3.
    const int stems = std::max(3, w / 14);
    for (int s = 0; s < stems; ++s) {
        const double base_x = w * (0.2 + 0.6 * (s + 0.5) / stems) + r.range(-3, 3);
        const double top = h * r.range(0.03, 0.25), lean = r.range(-0.12, 0.12) * w;
        const Rgba c = jitter(r, colour, 0.15);
        set_source(cr, scaled(c, 0.7));
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, base_x, h);
        cairo_curve_to(cr, base_x, h * 0.6, base_x + lean, h * 0.4, base_x + lean, top);
        cairo_stroke(cr);
        // Whorls of fine fan leaves at the nodes, smaller toward the tip.
        for (double y = h - 6; y > top; y -= r.range(6, 9)) {
            // Runs from about 0 at the root to nearly 1 at the tip, and drives both the position
            // on the stem and the size of the whorl.
            const double t = (h - y) / (h - top);
            // The lean is complete at about t = 0.77, because the stem's curve ends in an upright
            // stretch. This only approximates the curve.
            const double x = base_x + lean * std::min(1.0, t * 1.3);
            const double size = std::max(4.0, w * 0.22 * (1 - 0.5 * t));
            for (int k = 0; k < 9; ++k) {
                // The angles go from pi to 2 pi, and since y grows downward that is the upper half
                // circle: k = 0 points left, 4 straight up and 8 right.
                const double a = kPi * (k / 8.0) + kPi + r.range(-0.1, 0.1);
                const double l = size * r.range(0.7, 1.0);
                set_source(cr, jitter(r, k % 2 ? c : scaled(c, 1.2), 0.1));
                cairo_set_line_width(cr, 1.0);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + std::cos(a) * l * 0.5, y + std::sin(a) * l * 0.3,
                               x + std::cos(a) * l, y + std::sin(a) * l * 0.5 - 1,
                               x + std::cos(a) * l * 1.05, y + std::sin(a) * l * 0.55 - 2);
                cairo_stroke(cr);
            }
        }
    }
}

void draw_sword(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    const double cx = w / 2.0;
    const int leaves = 11;
    for (int i = 0; i < leaves; ++i) {
        // Outer leaves first (behind), the upright middle ones last.
        const int k = (i % 2 ? 1 : -1) * (leaves - i) / 2;
        // The integer division above makes k run -5, 5, -4, 4 and so on to -1, 1, 0. `spread` thus
        // goes from about 0.91 on either side to 0 for the last leaf, and sets the angle, the
        // length and the bend together.
        const double spread = k / (leaves / 2.0);
        const double a = -kPi / 2 + spread * 1.05 + r.range(-0.08, 0.08);
        // The outermost leaves reach about 0.63 of the height before the random factor, the middle
        // one 0.95.
        const double l = h * (0.95 - 0.35 * std::abs(spread)) * r.range(0.85, 1.0);
        fill_leaf(cr, jitter(r, colour, 0.12), cx + spread * 4, h - 2, a, l, w * 0.09, spread * 10,
                  true);
    }
}

void draw_fern(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    // A brown rhizome along the bottom with dark leathery leaves rising from it.
    set_source(cr, {0.35, 0.25, 0.15, 1});
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, w * 0.15, h - 4);
    cairo_curve_to(cr, w * 0.4, h - 7, w * 0.6, h - 2, w * 0.85, h - 5);
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {
        const double x = w * (0.2 + 0.6 * i / 8.0) + r.range(-3, 3);
        // Taken from the shifted x, so a leaf leans outward according to where it really stands:
        // about -0.6 at the left end, 0 in the middle and 0.6 at the right end.
        const double spread = (x / w - 0.5) * 2;
        const double a = -kPi / 2 + spread * 0.7 + r.range(-0.15, 0.15);
        const double l = h * r.range(0.55, 0.92);
        fill_leaf(cr, jitter(r, colour, 0.15), x, h - 5, a, l, w * 0.075,
                  spread * 6 + r.range(-3, 3), true);
    }
}

void draw_ribbon(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    for (int i = 0; i < 9; ++i) {
        const double x = w * 0.5 + r.range(-w * 0.25, w * 0.25);
        const double top = h * r.range(0.0, 0.3), sway = r.range(-0.35, 0.35) * w;
        const double bw = r.range(2.0, 3.4);
        const Rgba c = jitter(r, colour, 0.15);
        cairo_move_to(cr, x - bw, h);
        // Up along the left edge to a single tip, then down along the right one. The blade is 2 *
        // bw wide at the root, 4 to 6.8 pixels, and narrows to a point.
        cairo_curve_to(cr, x - bw, h * 0.6, x + sway - bw, h * 0.45, x + sway * 1.2, top);
        cairo_curve_to(cr, x + sway + bw, h * 0.45, x + bw, h * 0.6, x + bw, h);
        cairo_close_path(cr);
        fill_gradient(cr, c, 0, h, 0.7, 0, top, 1.2, 0.6);
    }
}

void draw_rock(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    blob_path(cr, r, w / 2.0, h * 0.55, w * 0.47, h * 0.5, 0.12, true);
    // The blob's shape is random and filling consumes it, so a copy is kept for the clip and the
    // outline. A second blob_path call would draw new radii and give a different stone.
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w * 0.35, h * 0.25, 0, w * 0.5, h * 0.5, w * 0.6);
    add_stop(p, 0, scaled(colour, 1.6));
    add_stop(p, 0.5, colour);
    add_stop(p, 1, scaled(colour, 0.55));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Pits of the porous stone, and a little moss on top.
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    // The number of pits follows the area: 120 by 80 pixels gives 160. They are scattered over the
    // whole rectangle, and the clip discards what falls beside the stone.
    for (int i = 0; i < w * h / 60; ++i) {
        const double x = r.range(0, w), y = r.range(0, h), rr = r.range(0.8, 2.2);
        shaded_ellipse(cr, x, y, rr, rr * 0.8, scaled(colour, r.range(0.45, 0.7)), 0);
    }
    for (int i = 0; i < w / 4; ++i) {
        const double x = r.range(w * 0.2, w * 0.8), y = h * 0.12 + r.range(0, h * 0.15);
        shaded_ellipse(cr, x, y, r.range(1.5, 3), r.range(1, 2),
                       jitter(r, {0.28, 0.42, 0.18, 1}, 0.2), 0);
    }
    // Half of the outline's width lies outside the blob and would be cut off by the clip.
    cairo_reset_clip(cr);
    cairo_append_path(cr, outline);
    set_source(cr, scaled(colour, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // cairo_copy_path hands over ownership, so the copy is freed here, after its last use.
    cairo_path_destroy(outline);
}

// Draws a limb as four strokes along one curve: a dark rim, the body, a light streak and a groove.
// The round line cap stays set on the context afterwards.
void branch(cairo_t* cr, Random& r, const Rgba& c, double x0, double y0, double x1, double y1,
            double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The bend is drawn once and shared by all four strokes, which keeps them aligned. As both
    // control points are this spot, the curve goes three quarters of the way to it, so a shift of
    // 8 pixels moves the middle by 6.
    const double mx = (x0 + x1) / 2 + r.range(-8, 8), my = (y0 + y1) / 2 + r.range(-8, 8);
    auto path = [&] {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, mx, my, mx, my, x1, y1);
    };
    path();
    set_source(cr, scaled(c, 0.4));
    // Two pixels wider than the body, which leaves a rim of one pixel on either side.
    cairo_set_line_width(cr, width + 2);
    cairo_stroke(cr);
    path();
    set_source(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Bark: a lighter streak along the upper side and a darker groove.
    cairo_save(cr);
    // The shift is made before the path is built, so the whole curve moves. For a width of 20 the
    // streak is 5 pixels wide and lies 4.4 above the middle, inside the body.
    cairo_translate(cr, 0, -width * 0.22);
    path();
    set_source(cr, scaled(c, 1.35));
    cairo_set_line_width(cr, width * 0.25);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, width * 0.15);
    path();
    set_source(cr, scaled(c, 0.7));
    cairo_set_line_width(cr, std::max(0.8, width * 0.1));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_driftwood(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    // The trunk comes first, because the next two limbs start on it and the last two, thinner ones
    // start on those limbs. Widths and ends scale with the picture, but the random bend in
    // `branch` is in pixels.
    branch(cr, r, colour, w * 0.05, h * 0.85, w * 0.95, h * 0.7, h * 0.22);
    branch(cr, r, scaled(colour, 0.9), w * 0.35, h * 0.78, w * 0.2, h * 0.12, h * 0.11);
    branch(cr, r, scaled(colour, 1.05), w * 0.6, h * 0.75, w * 0.78, h * 0.08, h * 0.1);
    branch(cr, r, scaled(colour, 0.95), w * 0.7, h * 0.45, w * 0.92, h * 0.3, h * 0.06);
    branch(cr, r, scaled(colour, 0.95), w * 0.26, h * 0.45, w * 0.05, h * 0.32, h * 0.05);
}

void draw_shipwreck(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    cairo_save(cr);
    // From here on the origin is the middle of the ship, and the negative angle tips the right end
    // up by about 7 degrees.
    cairo_translate(cr, w / 2.0, h * 0.62);
    cairo_rotate(cr, -0.12);
    // Hull: a curved boat shape, lying half buried.
    auto hull = [&] {
        // The fill, the clip and the outline each use up the path, so the hull is built anew for
        // each of them.
        cairo_new_path(cr);
        cairo_move_to(cr, -w * 0.46, -h * 0.2);
        cairo_line_to(cr, w * 0.44, -h * 0.26);
        cairo_curve_to(cr, w * 0.4, h * 0.1, w * 0.2, h * 0.3, -w * 0.1, h * 0.3);
        cairo_curve_to(cr, -w * 0.35, h * 0.3, -w * 0.45, h * 0.05, -w * 0.46, -h * 0.2);
        cairo_close_path(cr);
    };
    hull();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -h * 0.25, 0, h * 0.3);
    add_stop(p, 0, scaled(colour, 1.3));
    add_stop(p, 1, scaled(colour, 0.55));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Planks, one broken away to show the dark inside.
    hull();
    // The planks below are drawn wider than the ship and cut to the hull by this clip.
    cairo_clip(cr);
    set_source(cr, scaled(colour, 0.5));
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 6; ++i) {
        const double y = -h * 0.2 + i * h * 0.09;
        cairo_move_to(cr, -w * 0.5, y);
        cairo_curve_to(cr, -w * 0.1, y + h * 0.05, w * 0.2, y + h * 0.02, w * 0.5, y - h * 0.04);
        cairo_stroke(cr);
    }
    blob_path(cr, r, w * 0.05, h * 0.02, w * 0.1, h * 0.08, 0.25, false);
    set_source(cr, {0.08, 0.07, 0.06, 1});
    cairo_fill(cr);
    // The rail and the mast stand above the hull, so the clip has to go before they are drawn.
    cairo_reset_clip(cr);
    hull();
    set_source(cr, scaled(colour, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The deck rail and a broken mast leaning aft.
    set_source(cr, scaled(colour, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, -w * 0.44, -h * 0.24);
    cairo_line_to(cr, w * 0.42, -h * 0.3);
    cairo_stroke(cr);
    branch(cr, r, scaled(colour, 0.9), w * 0.02, -h * 0.26, -w * 0.12, -h * 0.72, 4);
    set_source(cr, scaled(colour, 0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, -w * 0.2, -h * 0.58);
    cairo_line_to(cr, w * 0.02, -h * 0.48);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_pot(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    (void)r;
    // A clay pot lying on its side, its dark mouth toward the viewer's left.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.2, h * 0.1);
    cairo_line_to(cr, w * 0.9, h * 0.24);
    cairo_curve_to(cr, w * 0.98, h * 0.4, w * 0.98, h * 0.7, w * 0.9, h * 0.86);
    cairo_line_to(cr, w * 0.2, h * 0.97);
    cairo_close_path(cr);
    fill_gradient(cr, colour, 0, 0, 1.3, 0, h, 0.55, 1.2);
    // Throwing rings on the clay.
    set_source(cr, scaled(colour, 0.8));
    cairo_set_line_width(cr, 0.8);
    // Gives four rings, at 0.35, 0.49, 0.63 and 0.77 of the width; their ends close in toward the
    // right as the pot narrows.
    for (double x = 0.35; x < 0.9; x += 0.14) {
        cairo_move_to(cr, w * x, h * (0.12 + 0.12 * x));
        cairo_curve_to(cr, w * (x + 0.05), h * 0.4, w * (x + 0.05), h * 0.7, w * x,
                       h * (0.97 - 0.1 * x));
        cairo_stroke(cr);
    }
    // The rim and the dark opening.
    cairo_translate(cr, w * 0.2, h * 0.535);
    // The rim is centred on the pot's straight left edge and a little taller than it, reaching
    // from 0.085 to 0.985 of the height, so it hides that edge. The scale is undone before the
    // fill.
    cairo_scale(cr, w * 0.13, h * 0.45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    set_source(cr, scaled(colour, 1.15));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.21, h * 0.535);
    // Smaller than the rim and moved slightly right, which leaves a ring of clay around the
    // opening, thicker on the left.
    cairo_scale(cr, w * 0.09, h * 0.37);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    set_source(cr, {0.12, 0.07, 0.05, 1});
    cairo_fill(cr);
}

void draw_shell(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    (void)r;
    // A scallop shell standing on its hinge, its ribs fanning up from the foot.
    const double cx = w * 0.5, foot = h * 0.95;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.12, foot);
    cairo_curve_to(cr, w * 0.02, h * 0.7, w * 0.05, h * 0.08, cx, h * 0.05);
    cairo_curve_to(cr, w * 0.95, h * 0.08, w * 0.98, h * 0.7, cx + w * 0.12, foot);
    cairo_close_path(cr);
    fill_gradient(cr, colour, 0, 0, 1.5, 0, h, 0.7, 1.0);
    set_source(cr, scaled(colour, 0.7));
    cairo_set_line_width(cr, 1.0);
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, cx, foot);
        // The middle rib is the tallest; each step outward ends 2 percent of the height lower.
        cairo_line_to(cr, cx + i * w * 0.13, h * (0.12 + 0.02 * std::abs(i)));
        cairo_stroke(cr);
    }
    // The glow of the shell.
    shaded_ellipse(cr, cx, h * 0.4, w * 0.12, h * 0.1, {1.0, 1.0, 0.85, 1}, 0);
}

void draw_box(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    (void)r;
    // A small chest with a rounded lid, bands and a lock, jewels shining under the lid.
    cairo_rectangle(cr, w * 0.08, h * 0.42, w * 0.84, h * 0.53);
    fill_gradient(cr, colour, 0, h * 0.42, 1.3, 0, h, 0.6, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.08, h * 0.42);
    cairo_curve_to(cr, w * 0.1, h * 0.05, w * 0.9, h * 0.05, w * 0.92, h * 0.42);
    cairo_close_path(cr);
    fill_gradient(cr, colour, 0, 0, 1.5, 0, h * 0.42, 0.8, 1.2);
    const Rgba gold{0.9, 0.75, 0.25, 1};
    // The bands cross both the body and the lid, so they follow both. The lock after them
    // straddles the seam at 0.42 of the height.
    for (double x : {0.22, 0.74}) {
        cairo_rectangle(cr, w * x, h * 0.15, w * 0.06, h * 0.8);
        fill_gradient(cr, gold, 0, 0, 1.3, 0, h, 0.7, 0);
    }
    cairo_rectangle(cr, w * 0.45, h * 0.38, w * 0.1, h * 0.16);
    fill_gradient(cr, gold, 0, 0, 1.3, 0, h, 0.7, 0.8);
    for (const auto& [x, c] :
         {std::pair{0.35, Rgba{0.9, 0.1, 0.2, 1}}, {0.6, Rgba{0.2, 0.5, 1, 1}}})
        shaded_ellipse(cr, w * x, h * 0.42, w * 0.05, h * 0.05, c, 0);
}

void draw_letter(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    (void)r;
    // A sealed envelope lying on the floor.
    cairo_rectangle(cr, w * 0.04, h * 0.2, w * 0.92, h * 0.75);
    fill_gradient(cr, colour, 0, 0, 1.15, 0, h, 0.85, 1.0);
    set_source(cr, scaled(colour, 0.6));
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, w * 0.04, h * 0.2);
    cairo_line_to(cr, w * 0.5, h * 0.62);
    cairo_line_to(cr, w * 0.96, h * 0.2);
    cairo_stroke(cr);
    // The seal is drawn last and covers the point of the flap, which lies at 0.62 of the height.
    shaded_ellipse(cr, w * 0.5, h * 0.6, w * 0.08, h * 0.1, {0.75, 0.1, 0.12, 1}, 0.6);
}

void draw_crystal(cairo_t* cr, Random& r, const Rgba& colour, int w, int h) {
    // A cluster of glassy crystals growing from a stone.
    for (int i = 0; i < 5; ++i) {
        // The crystals stand 0.15 of the width apart and are 0.12 to 0.2 wide, so they may
        // overlap, later ones in front.
        const double x = w * (0.2 + 0.15 * i), top = h * (0.05 + 0.3 * r.next());
        const double half = w * (0.06 + 0.04 * r.next());
        cairo_new_path(cr);
        cairo_move_to(cr, x - half, h * 0.9);
        // The shoulder lies as far below the tip as the crystal is wide to one side, so the facets
        // slope at 45 degrees for any size.
        cairo_line_to(cr, x - half, top + half);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + half, top + half);
        cairo_line_to(cr, x + half, h * 0.9);
        cairo_close_path(cr);
        fill_gradient(cr, jitter(r, colour, 0.1), x - half, 0, 1.5, x + half, 0, 0.6, 0.8);
    }
    // Painted last, so that the stone hides the flat lower ends of the crystals at 0.9 of the
    // height.
    shaded_ellipse(cr, w * 0.5, h * 0.9, w * 0.45, h * 0.09, {0.35, 0.33, 0.3, 1}, 0);
}

}  // namespace

// A linear congruential generator: equal seeds give equal sequences, which makes the pictures
// repeatable, so an added or removed draw changes everything drawn after it. With a 32-bit state
// the shift keeps the upper 24 bits, the better mixed ones, and dividing by 2^24 gives a value
// from 0 up to but not including 1.
double Random::next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
}

Surface gravel_surface(const Json& gravel, int width) {
    const int height = gravel.at("height").get<int>();
    const Rgba base = rgba(rgb_of(gravel.at("colour"))),
               speckle = rgba(rgb_of(gravel.at("speckle")));
    const bool sand = gravel.value("grain", "sand") == "sand";
    Surface s(width, height);
    cairo_t* cr = s.cr();
    // The seed comes from the size alone, so beds of one size share the same layout of grains
    // whatever their colours.
    Random r(static_cast<unsigned>(width * 31 + height));
    // The bed under an uneven top edge, darker toward the back.
    cairo_move_to(cr, 0, height);
    // The edge wavers between about 0.3 and 7.2 pixels from the top; what lies above it is left
    // unpainted. If the width is no multiple of 4, the last step falls short and the closing line
    // slants down to the corner.
    for (int x = 0; x <= width; x += 4)
        cairo_line_to(
            cr, x, 3 + 1.5 * std::sin(x * 0.05) + 1.2 * std::sin(x * 0.13 + 1) + r.range(0, 1.5));
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
    add_stop(p, 0, scaled(base, 0.62));
    add_stop(p, 0.5, scaled(base, 0.85));
    add_stop(p, 1, base);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Grains, back to front: larger and lighter toward the front.
    const int count = sand ? width * height / 3 : width * height / 18;
    // A bed of 400 by 60 gets 8000 grains of sand or 1333 pebbles. With a count of 0 the loop
    // doesn't run, so the division below is never by zero.
    for (int i = 0; i < count; ++i) {
        // Grows with i, so later grains lie nearer and cover earlier ones. The exponent packs them
        // a little closer in front: half of them are placed by t = 0.57.
        const double t = std::pow(static_cast<double>(i) / count, 0.8);
        const double y = 5 + t * (height - 5) + r.range(-2, 2);
        const double x = r.range(0, width);
        // From 0.65 at the back to 1.05 at the front, so far grains merge into the dark upper
        // edge.
        const double depth_shade = 0.65 + 0.4 * (y / height);
        Rgba c = r.next() < 0.3 ? speckle : base;
        c = jitter(r, scaled(c, depth_shade), sand ? 0.12 : 0.25);
        if (sand) {
            set_source(cr, c);
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        } else {
            const double size = 1.5 + 3.2 * (y / height) * r.range(0.7, 1.2);
            shaded_ellipse(cr, x, y, size * 1.25, size * 0.85, c, 0.6);
        }
    }
    return s;
}

Surface backdrop_surface(const std::string& kind, int width, int height) {
    Surface s(width, height);
    cairo_t* cr = s.cr();
    // The seed depends on the kind and not on the size. Any kind other than "rocky" and "planted"
    // ends up with just water and beams.
    Random r(kind == "plain" ? 1u : kind == "rocky" ? 2u : 3u);
    water_gradient(cr, width, height);
    light_beams(cr, r, width, height);
    if (kind == "rocky") {
        // The far, tall and hazy range goes first and the lower, clearer one over it; swapped, the
        // far rocks would cover the near ones. The plants below follow the same order.
        rock_range(cr, r, width, height, height - 20, 260, 0.65);
        rock_range(cr, r, width, height, height - 10, 170, 0.35);
    } else if (kind == "planted") {
        rock_range(cr, r, width, height, height - 20, 90, 0.6);
        distant_plants(cr, r, width, height, 0.65);
        distant_plants(cr, r, width, height, 0.35);
    }
    return s;
}

namespace {

using Painter = void (*)(cairo_t*, Random&, const Rgba&, int, int);
// Ties the name used in the content's "form" field to its painter. All painters share one
// signature, which is why those without randomness still take the generator.
struct Form {
    const char* name;
    Painter paint;
};

// An item's picture drawn by the painter of its `form`, seeded by its id.
template <std::size_t N>
Surface painted(const Json& item, const char* id_key, int width, int height, const Form (&forms)[N],
                const std::string& what) {
    Surface s(width, height);
    const std::string form = item.at("form").get<std::string>();
    const Rgba colour = rgba(rgb_of(item.at("colour")));
    // Seeding by the item's own number keeps its look the same on every run and independent of the
    // other items.
    Random r(static_cast<unsigned>(item.at(id_key).get<int>()));
    for (const Form& f : forms) {
        if (form != f.name) continue;
        f.paint(s.cr(), r, colour, width, height);
        return s;
    }
    // Reached only when no form matched. The message lists the valid names, as in: plant form
    // "moss" is not one of cabomba, sword, fern, ribbon.
    std::string names;
    for (const Form& f : forms) names += std::string(names.empty() ? "" : ", ") + f.name;
    throw ContentError(what + " form \"" + form + "\" is not one of " + names);
}

}  // namespace

Surface plant_surface(const Json& plant, int width, int height) {
    // A new form needs a painter and an entry here; the error text picks up the name by itself.
    static const Form kForms[] = {{"cabomba", draw_cabomba},
                                  {"sword", draw_sword},
                                  {"fern", draw_fern},
                                  {"ribbon", draw_ribbon}};
    return painted(plant, "code", width, height, kForms, "plant");
}

// Returns the first match in the order of the list, as a reference into `content`, so `content`
// must outlive its use.
const Json& plant_of_form(const Content& content, const std::string& form) {
    for (const Json& p : content.plants.at("plants"))
        if (p.at("form") == form) return p;
    throw ContentError("no plant of form \"" + form + "\" in plants/plants.json");
}

Surface accessory_surface(const Json& accessory, int width, int height) {
    static const Form kForms[] = {{"rock", draw_rock},           {"driftwood", draw_driftwood},
                                  {"shipwreck", draw_shipwreck}, {"pot", draw_pot},
                                  {"shell", draw_shell},         {"box", draw_box},
                                  {"letter", draw_letter},       {"crystal", draw_crystal}};
    // Accessories are seeded by "id", where plants use "code".
    return painted(accessory, "id", width, height, kForms, "accessory");
}

}  // namespace contentgen
