// Simple pictures in the engine palette: filled shapes and a plain fish.
#include "tools/contentgen/shapes.h"

#include <algorithm>
#include <cmath>

#include "tools/contentgen/picture_codec.h"

namespace contentgen {

namespace {

// Draws simple pictures straight into palette indices. A Canvas starts filled with the index
// nearest to white, draw sets pixels for a shape on top, and bmp_image hands the indices over to
// be stored; shape_picture runs these three steps in turn. Colours become the nearest palette
// entry before they are written, so a fill that lands on the white entry cannot be told from the
// background.
constexpr plat::Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr plat::Rgb kBlack{0, 0, 0};

u8 index_of(plat::Rgb c) {
    return engine_palette().nearest(c);
}

// Scales a colour and clamps it, so that a factor above 1 cannot wrap round in a byte. The cast
// drops the fraction: 201 * 0.75 = 150.75 gives 150.
plat::Rgb shade(plat::Rgb c, double f) {
    auto s = [f](u8 v) { return static_cast<u8>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

bool in_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    // A radius of zero or less contains no point. This avoids a division by zero and lets draw
    // shrink the radii by 2 for the rim test even on a tiny canvas.
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A fish facing right whose tail is bent by `phase` (-1..1).
void draw_fish(Canvas& c, plat::Rgb body, plat::Rgb marking, double phase) {
    const double w = c.width(), h = c.height();
    // The body takes the right 78% of the width and ends half a pixel short of the edge. At a
    // width of 40 it runs from 8.3 to 39.5, and tail_w is 8.8.
    const double body_len = w * 0.78, cx = w - body_len / 2 - 0.5, cy = h / 2 - 0.5;
    const u8 body_i = index_of(body), mark_i = index_of(marking),
             fin_i = index_of(shade(body, 0.75));
    const double tail_w = w - body_len;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (in_ellipse(px, py, cx, cy, body_len / 2, h * 0.42)) {
                c.at(x, y) = std::abs(py - cy) < h * 0.09 ? mark_i : body_i;
            } else if (px < tail_w + 1) {
                // The tail: a triangle whose tip shifts with the phase.
                const double t = (tail_w + 1 - px) / (tail_w + 1);
                // t is 0 at the body and nears 1 at the left edge, so the bend grows along the
                // tail while its half height widens from 0.12 to 0.48 of h.
                const double centre = cy + phase * h * 0.15 * t;
                if (std::abs(py - centre) <= h * 0.12 + t * h * 0.36) c.at(x, y) = fin_i;
            }
        }
    }
    const int eye_x = static_cast<int>(w - body_len * 0.18), eye_y = static_cast<int>(cy - h * 0.1);
    // at does not check its arguments, so the eye is tested against the canvas first.
    if (eye_x >= 0 && eye_x < c.width() && eye_y >= 0 && eye_y < c.height())
        c.at(eye_x, eye_y) = index_of(kBlack);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, index_of(kWhite)) {}

// The caller must keep x and y inside the canvas.
void Canvas::put(int x, int y, plat::Rgb colour) {
    at(x, y) = index_of(colour);
}

void Canvas::draw(Shape shape, plat::Rgb colour, plat::Rgb detail) {
    const u8 fill = index_of(colour), edge = index_of(detail);
    const double cx = width_ / 2.0, cy = height_ / 2.0;
    switch (shape) {
        case Shape::kRectangle:
        case Shape::kFrame:
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    // The border is two pixels wide, so a canvas of up to four pixels on a side is
                    // all border. For kFrame the inside keeps what was there before.
                    const bool border = x < 2 || y < 2 || x >= width_ - 2 || y >= height_ - 2;
                    if (border)
                        at(x, y) = edge;
                    else if (shape == Shape::kRectangle)
                        at(x, y) = fill;
                }
            }
            break;
        case Shape::kEllipse:
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    if (!in_ellipse(x + 0.5, y + 0.5, cx, cy, cx, cy)) continue;
                    // A pixel is rim when its centre lies in the full ellipse but outside the one
                    // with radii two pixels smaller.
                    const bool rim = !in_ellipse(x + 0.5, y + 0.5, cx, cy, cx - 2, cy - 2);
                    at(x, y) = rim ? edge : fill;
                }
            }
            break;
        case Shape::kFish:
            draw_fish(*this, colour, detail, 0.0);
            break;
    }
}

std::vector<u8> Canvas::bmp_image() const {
    // The namespace is spelled out because inside the class the plain name finds this member,
    // which takes no arguments.
    return contentgen::bmp_image(Indexed{width_, height_, pixels_});
}

std::vector<u8> shape_picture(int width, int height, Shape shape, plat::Rgb colour,
                              plat::Rgb detail) {
    Canvas c(width, height);
    c.draw(shape, colour, detail);
    return c.bmp_image();
}

}  // namespace contentgen
