// Simple generated pictures in the engine palette and packed fish sprites in the second order.
#include "tools/contentgen/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "model/disk/tank_records.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/res/picture.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/equipment_pictures.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/item_families.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/small_pictures.h"
#include "tools/contentgen/top_views.h"

namespace contentgen {

namespace {

constexpr plat::Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr plat::Rgb kBlack{0, 0, 0};
constexpr int kTankWidth = 640;

u8 index_of(plat::Rgb c) {
    return engine_palette().nearest(c);
}

plat::Rgb shade(plat::Rgb c, double f) {
    auto s = [f](u8 v) { return static_cast<u8>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

bool in_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A fish facing right whose tail is bent by `phase` (-1..1).
void draw_fish(Canvas& c, plat::Rgb body, plat::Rgb marking, double phase) {
    const double w = c.width(), h = c.height();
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
                const double centre = cy + phase * h * 0.15 * t;
                if (std::abs(py - centre) <= h * 0.12 + t * h * 0.36) c.at(x, y) = fin_i;
            }
        }
    }
    const int eye_x = static_cast<int>(w - body_len * 0.18), eye_y = static_cast<int>(cy - h * 0.1);
    if (eye_x >= 0 && eye_x < c.width() && eye_y >= 0 && eye_y < c.height())
        c.at(eye_x, eye_y) = index_of(kBlack);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, index_of(kWhite)) {}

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
    return contentgen::bmp_image(Indexed{width_, height_, pixels_});
}

plat::Rgb rgb_of(const Json& triple) {
    auto part = [&](int i) { return static_cast<u8>(int_in(triple.at(i), 0, 255, "colour")); };
    return {part(0), part(1), part(2)};
}

std::vector<u8> shape_picture(int width, int height, Shape shape, plat::Rgb colour,
                              plat::Rgb detail) {
    Canvas c(width, height);
    c.draw(shape, colour, detail);
    return c.bmp_image();
}

void add_engine_pictures(const Content& content, std::vector<rez::Entry>& out) {
    const Res_Type pict = Four_CC("PICT"), badp = Four_CC("BADP"), bapc = Four_CC("BAPC");
    out.push_back(make_entry(pict, 264, picture_image(no_picture_surface(64, 48))));
    for (const Json& food : content.foods.at("foods")) {
        // One list picture per food type code, in the colour of the first food of that type.
        const int code = food.at("type_code").get<int>();
        const bool taken = std::any_of(out.begin(), out.end(), [&](const rez::Entry& e) {
            return e.type == pict && e.id == 499 + code;
        });
        if (!taken)
            out.push_back(
                make_entry(pict, 499 + code, picture_image(food_heap_surface(food, 48, 48))));
    }
    out.push_back(
        make_entry(pict, 703, picture_image(tablets_surface({0.2, 0.6, 0.8, 1}, 48, 48))));
    out.push_back(
        make_entry(pict, 704, picture_image(tablets_surface({0.85, 0.85, 0.8, 1}, 48, 48))));
    out.push_back(make_entry(pict, 2000, picture_image(layout_frame_surface(385, 181))));
    out.push_back(make_entry(pict, 4000, picture_image(tree_box_surface(121, 60))));
    for (int id = 4001; id <= 4006; ++id)
        out.push_back(make_entry(pict, id, picture_image(tree_mark_surface(id, 20))));
    out.push_back(make_entry(pict, 10000, picture_image(dead_marker_surface(40, 40))));
    // Each pathogen's picture: a fish showing its signs.
    const Json& sick = content.pathogen_pictures;
    const auto recipe = content.fish_recipes.find(sick.at("species").get<int>());
    if (recipe == content.fish_recipes.end())
        throw ContentError("pictures/pathogens.json: no recipe of its species");
    for (const Json& p : content.pathogens.at("pathogens")) {
        const std::string id = std::to_string(p.at("id").get<int>());
        const Json signs = sick.at("signs").value(id, Json::object());
        out.push_back(
            make_entry(badp, p.at("picture").get<int>(),
                       bmp_image(fish_portrait(sick_model(recipe->second, signs), 64, 48))));
    }
    out.push_back(make_entry(badp, 400, picture_image(filter_top_surface(40, 24))));
    out.push_back(make_entry(badp, 1000, picture_image(heater_top_surface(12, 40))));
    // The filter's frames: its bubbles rise a quarter of their spacing from frame to frame.
    for (int i = 0; i < 4; ++i)
        out.push_back(make_entry(bapc, 400 + i, picture_image(filter_frame_surface(i, 40, 120))));
    out.push_back(make_entry(bapc, 1000, picture_image(heater_surface(12, 140))));
    const Json& gravel = content.gravel.at("gravel").at(0);
    for (int id : {4002, 3900}) {
        out.push_back(make_entry(bapc, id, gravel_picture(gravel, kTankWidth)));
        out.push_back(make_entry(badp, id, gravel_picture(gravel, 64)));
        out.push_back(record_entry(disk::GravelInfoDisk::kType, id, gravel_record(gravel)));
    }
    for (const Json& s : content.species) {
        if (s.at("species").get<int>() == 600)
            out.push_back(make_entry(Four_CC("EGPC"), 600, egg_picture(s)));
    }
}

}  // namespace contentgen
