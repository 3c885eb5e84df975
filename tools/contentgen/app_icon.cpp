// The application icon drawn with Cairo: glass tank, water, plants, gravel, bubbles and a fish
// from its recipe.
#include "tools/contentgen/app_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/contentgen/fish_model.h"
#include "tools/contentgen/fish_render.h"
#include "tools/contentgen/scenery.h"

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kIconFish = 2600;  // the ram cichlid: bright, deep-bodied, readable when small

// Pastes `picture` scaled into the box (x, y, w, h).
void paste(cairo_t* cr, const Surface& picture, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / picture.width(), h / picture.height());
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The fish facing a little toward the viewer, swimming, filling a w x h picture.
Surface icon_fish(const Content& content, int w, int h) {
    const auto recipe = content.fish_recipes.find(kIconFish);
    if (recipe == content.fish_recipes.end())
        throw std::runtime_error("the icon needs the recipe of species " +
                                 std::to_string(kIconFish));
    FishPose pose;
    pose.yaw = -0.25;
    pose.tail = 0.8;
    return fitted_fish(adult_model(recipe->second), pose, w, h);
}

}  // namespace

Surface app_icon_surface(const Content& content, int size) {
    Surface s(size, size);
    cairo_t* cr = s.cr();
    const double S = size;
    const double x = S * 0.06, y = S * 0.14, w = S * 0.88, h = S * 0.76;
    const double water_top = y + h * 0.1, radius = S * 0.07;

    // Water: light under the surface, deep blue-green at the bottom.
    cairo_save(cr);
    rounded_rect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, water_top, 0, y + h);
    cairo_pattern_add_color_stop_rgb(water, 0, 0.55, 0.85, 0.92);
    cairo_pattern_add_color_stop_rgb(water, 0.55, 0.16, 0.55, 0.70);
    cairo_pattern_add_color_stop_rgb(water, 1, 0.06, 0.30, 0.45);
    cairo_set_source(cr, water);
    cairo_pattern_destroy(water);
    cairo_rectangle(cr, x, water_top, w, y + h - water_top);
    cairo_fill(cr);
    // Air above the water line.
    set_source(cr, {0.88, 0.95, 0.97, 1});
    cairo_rectangle(cr, x, y, w, water_top - y);
    cairo_fill(cr);
    set_source(cr, {1, 1, 1, 0.9});
    cairo_set_line_width(cr, std::max(1.0, S * 0.012));
    cairo_move_to(cr, x, water_top);
    cairo_line_to(cr, x + w, water_top);
    cairo_stroke(cr);

    // Plants behind the fish, rooted in the gravel.
    const double floor_y = y + h * 0.84;
    const Surface ribbon = plant_surface(plant_of_form(content, "ribbon"), 60, 200);
    const Surface sword = plant_surface(plant_of_form(content, "sword"), 120, 150);
    paste(cr, ribbon, x - w * 0.02, floor_y - h * 0.72, w * 0.2, h * 0.74);
    paste(cr, ribbon, x + w * 0.8, floor_y - h * 0.66, w * 0.2, h * 0.68);
    paste(cr, sword, x + w * 0.58, floor_y - h * 0.42, w * 0.3, h * 0.44);

    // Gravel: a sandy bank with a few pebbles.
    cairo_pattern_t* sand = cairo_pattern_create_linear(0, floor_y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(sand, 0, 0.86, 0.74, 0.52);
    cairo_pattern_add_color_stop_rgb(sand, 1, 0.58, 0.46, 0.30);
    cairo_set_source(cr, sand);
    cairo_pattern_destroy(sand);
    cairo_move_to(cr, x, floor_y + h * 0.03);
    cairo_curve_to(cr, x + w * 0.3, floor_y - h * 0.03, x + w * 0.7, floor_y + h * 0.04, x + w,
                   floor_y - h * 0.01);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (size >= 32) {
        Random r(7);
        for (int i = 0; i < 14; ++i) {
            const double px = x + w * r.range(0.03, 0.97), py = floor_y + h * r.range(0.05, 0.14);
            const double pr = S * r.range(0.012, 0.022);
            const double tone = r.range(0.45, 0.8);
            set_source(cr, {tone, tone * 0.9, tone * 0.75, 1});
            cairo_arc(cr, px, py, pr, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }

    // The fish in the middle of the tank.
    const int fw = static_cast<int>(std::lround(w * 0.62)),
              fh = static_cast<int>(std::lround(h * 0.5));
    const Surface fish = icon_fish(content, fw * 2, fh * 2);
    paste(cr, fish, x + w * 0.16, y + h * 0.26, fw, fh);

    // Bubbles rising at the right, above the plants.
    if (size >= 24) {
        set_source(cr, {1, 1, 1, 0.85});
        cairo_set_line_width(cr, std::max(1.0, S * 0.008));
        for (const auto& [bx, by, br] :
             {std::array<double, 3>{0.74, 0.40, 0.022}, std::array<double, 3>{0.78, 0.28, 0.018},
              std::array<double, 3>{0.75, 0.18, 0.014}}) {
            cairo_arc(cr, x + w * bx, y + h * by, S * br, 0, 2 * kPi);
            cairo_stroke(cr);
        }
    }
    // Light on the front glass.
    cairo_pattern_t* shine = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgba(shine, 0.0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(shine, 0.3, 1, 1, 1, 0.0);
    cairo_set_source(cr, shine);
    cairo_pattern_destroy(shine);
    cairo_paint(cr);
    cairo_restore(cr);

    // The tank's frame: a dark rim round the glass, heavier at the top and the bottom.
    const double rim = std::max(1.0, S * 0.025);
    rounded_rect(cr, x + rim / 2, y + rim / 2, w - rim, h - rim, radius);
    set_source(cr, {0.12, 0.16, 0.20, 1});
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    for (const double band_y : {y, y + h - S * 0.06}) {
        rounded_rect(cr, x - S * 0.01, band_y, w + S * 0.02, S * 0.06, S * 0.02);
        cairo_pattern_t* trim = cairo_pattern_create_linear(0, band_y, 0, band_y + S * 0.06);
        cairo_pattern_add_color_stop_rgb(trim, 0, 0.30, 0.34, 0.38);
        cairo_pattern_add_color_stop_rgb(trim, 1, 0.08, 0.10, 0.12);
        cairo_set_source(cr, trim);
        cairo_pattern_destroy(trim);
        cairo_fill(cr);
    }
    cairo_surface_flush(s.surface());
    return s;
}

void write_app_icons(const Content& content, const std::filesystem::path& out_dir) {
    for (const int size : kIconSizes) {
        const std::string n = std::to_string(size);
        write_png_file(app_icon_surface(content, size),
                       out_dir / "icons" / "hicolor" / (n + "x" + n) / "apps" / "lumarind.png");
    }
}

}  // namespace contentgen
