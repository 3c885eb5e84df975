// The program's pictures drawn with Cairo: the splash and welcome scenes (backdrop, plants and
// fish from their recipes) and the toolbar's button faces.
#include "tools/contentgen/program_pictures.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/contentgen/dialog_pictures.h"
#include "tools/contentgen/fish_model.h"
#include "tools/contentgen/fish_render.h"
#include "tools/contentgen/scenery.h"

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;

// Places the picture's top left corner at (x, y) under the current transform, which is how
// draw_fish can mirror it. The context's source stays set to the picture afterwards.
void paste(cairo_t* cr, const Surface& picture, double x, double y) {
    cairo_set_source_surface(cr, picture.surface(), x, y);
    cairo_paint(cr);
}

// One fish of the scene: species, box (x, y, width, height), turned by `yaw`, facing left when
// `left`.
struct SceneFish {
    int species;
    double x, y, w, h, yaw;
    bool left;
};

void draw_fish(cairo_t* cr, const Content& content, const SceneFish& f) {
    const auto recipe = content.fish_recipes.find(f.species);
    if (recipe == content.fish_recipes.end())
        throw std::runtime_error("the splash needs the recipe of species " +
                                 std::to_string(f.species));
    FishPose pose;
    pose.yaw = f.yaw;
    pose.tail = 1.3;
    // The box size is cut to whole pixels, and the fish is rendered at that size before it is
    // placed.
    const Surface fish = fitted_fish(adult_model(recipe->second), pose, static_cast<int>(f.w),
                                     static_cast<int>(f.h));
    cairo_save(cr);
    if (f.left) {
        // Moves to the right edge of the box and flips x, so the mirrored fish fills the same box.
        // For x = 226 and w = 80 the origin is 306, and the picture's column 80 lands on 226.
        cairo_translate(cr, f.x + f.w, f.y);
        cairo_scale(cr, -1, 1);
        paste(cr, fish, 0, 0);
    } else {
        paste(cr, fish, f.x, f.y);
    }
    cairo_restore(cr);
}

// "LUMARIND" in white with a soft dark shadow, centred at (cx, baseline).
void title(cairo_t* cr, double cx, double baseline, double size) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    const char* text = "LUMARIND";
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Centres the inked part of the text: x_bearing is the gap between the pen position and the
    // first ink, so it is taken off as well.
    const double x = cx - e.width / 2 - e.x_bearing;
    // Three faint copies, the farthest first, at offsets from (1.8, 2.4) down to (0.6, 0.8). Where
    // they overlap the shadow reaches about 0.53 opacity (1 - 0.78^3) and thins out towards its
    // rim, which makes it look soft.
    for (int d = 3; d >= 1; --d) {
        cairo_move_to(cr, x + d * 0.6, baseline + d * 0.8);
        cairo_set_source_rgba(cr, 0.02, 0.10, 0.16, 0.22);
        cairo_show_text(cr, text);
    }
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text);
    // The gradient spans the height of the letters, from white at the top to pale blue at the
    // baseline.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - e.height, 0, baseline);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.93, 0.98);
    cairo_set_source(cr, p);
    // The context holds its own reference once the source is set, so the pattern can be released
    // before the fill.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

// Button faces: drawn into a 32 x 32 box, in `ink`.
void face_feed(cairo_t* cr, const Rgba& ink) {
    // A tilted food tin shaking out flakes.
    cairo_save(cr);
    // Translating before rotating makes the tin turn about (13, 13). The negative angle tilts it
    // anticlockwise on screen, since y points down.
    cairo_translate(cr, 13, 13);
    cairo_rotate(cr, -0.6);
    rounded_rect(cr, -6, -8, 12, 16, 2);
    set_source(cr, ink);
    cairo_fill(cr);
    // The lid is drawn after the tin and covers its top edge, in a darker shade of the ink.
    cairo_rectangle(cr, -6, -9.5, 12, 3);
    set_source(cr, scaled(ink, 0.6));
    cairo_fill(cr);
    // Back to the box's own coordinates, so that the flakes are placed upright and untilted.
    cairo_restore(cr);
    for (const auto& [x, y] : {std::pair{20.0, 20.0}, {24.0, 24.0}, {19.0, 26.0}, {25.0, 18.5}}) {
        cairo_rectangle(cr, x, y, 2.4, 2.4);
        set_source(cr, ink);
        cairo_fill(cr);
    }
}

void face_fish(cairo_t* cr, const Rgba& ink) {
    cairo_save(cr);
    cairo_translate(cr, 14, 16);
    // Stretches a unit circle into an ellipse 18 wide and 12 high. The restore undoes the scaling
    // but keeps the path, which is filled together with the tail.
    cairo_scale(cr, 9, 6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // A new subpath, so no line joins the body to the tail. Both are wound the same way, so their
    // overlap stays filled under Cairo's default winding rule.
    cairo_move_to(cr, 21, 16);
    cairo_line_to(cr, 28, 10);
    cairo_line_to(cr, 28, 22);
    cairo_close_path(cr);
    set_source(cr, ink);
    cairo_fill(cr);
    cairo_arc(cr, 9, 14.5, 1.5, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // A small list marker under it: the button opens the fish list.
    cairo_rectangle(cr, 6, 25, 20, 2);
    set_source(cr, ink);
    cairo_fill(cr);
}

void face_sound(cairo_t* cr, const Rgba& ink) {
    cairo_move_to(cr, 5, 12);
    cairo_line_to(cr, 10, 12);
    cairo_line_to(cr, 16, 6);
    cairo_line_to(cr, 16, 26);
    cairo_line_to(cr, 10, 20);
    cairo_line_to(cr, 5, 20);
    cairo_close_path(cr);
    set_source(cr, ink);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double r : {5.0, 9.0}) {
        // A stroke clears the path, so the second arc starts afresh and is not joined to the
        // first.
        cairo_arc(cr, 17, 16, r, -0.8, 0.8);
        cairo_stroke(cr);
    }
}

void face_light(cairo_t* cr, const Rgba& ink, const Rgba& glow) {
    cairo_arc(cr, 16, 13, 7, 0, 2 * kPi);
    set_source(cr, glow);
    // Keeps the circle as the current path, so that the stroke below outlines the same bulb.
    cairo_fill_preserve(cr);
    set_source(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, 12.5, 20, 7, 6);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        // Angles run from pi to 2 pi in steps of 45 degrees. With y pointing down that is the
        // upper half: left, up and right at i = 0, 2 and 4, which leaves the base free of rays.
        const double a = kPi + i * kPi / 4;
        cairo_move_to(cr, 16 + 9 * std::cos(a), 13 + 9 * std::sin(a));
        cairo_line_to(cr, 16 + 12 * std::cos(a), 13 + 12 * std::sin(a));
        cairo_stroke(cr);
    }
}

void face_full_screen(cairo_t* cr, const Rgba& ink) {
    // Four corner arrows pointing outward.
    set_source(cr, ink);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The signs choose a corner, and multiplying by them points the arms back to the middle. For
    // (-1, -1) the corner is (6, 6), with arms to (12, 6) and (6, 12) and a shaft to (12, 12).
    for (const auto& [sx, sy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
        const double cx = 16 + sx * 10, cy = 16 + sy * 10;
        cairo_move_to(cr, cx - sx * 6, cy);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - sy * 6);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx - sx * 6, cy - sy * 6);
        cairo_stroke(cr);
    }
}

void face_menu_bar(cairo_t* cr, const Rgba& ink) {
    rounded_rect(cr, 4, 6, 24, 20, 2);
    set_source(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The filled strip is the bar itself, from y = 6 to 11; the white items at 7.5 to 9.5 lie
    // inside it.
    cairo_rectangle(cr, 4, 6, 24, 5);
    cairo_fill(cr);
    for (const double x : {7.0, 14.0, 21.0}) {
        cairo_rectangle(cr, x, 7.5, 4, 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

void face_names(cairo_t* cr, const Rgba& ink) {
    // A name tag on a string.
    cairo_move_to(cr, 4, 12);
    cairo_line_to(cr, 10, 7);
    cairo_line_to(cr, 28, 7);
    cairo_line_to(cr, 28, 23);
    cairo_line_to(cr, 10, 23);
    cairo_line_to(cr, 4, 18);
    cairo_close_path(cr);
    set_source(cr, ink);
    cairo_fill(cr);
    cairo_arc(cr, 9, 15, 1.8, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // The source is still white from the hole, so the two text lines are white on the ink; the
    // lower one ends at 22 instead of 25.
    cairo_set_line_width(cr, 1.6);
    for (const double y : {12.5, 17.5}) {
        cairo_move_to(cr, 14, y);
        cairo_line_to(cr, y < 15 ? 25 : 22, y);
        cairo_stroke(cr);
    }
}

}  // namespace

// Paints back to front: backdrop, plants, fish, the fade for the welcome picture, then the title.
// A later step covers an earlier one, so the order matters.
Surface splash_surface(const Content& content, bool welcome) {
    const int w = kSplashWidth, h = kSplashHeight;
    Surface s(w, h);
    cairo_t* cr = s.cr();
    const Surface backdrop = backdrop_surface("planted", w, h);
    paste(cr, backdrop, 0, 0);
    // Plants in front of the backdrop, rooted on its floor.
    const Surface ribbon = plant_surface(plant_of_form(content, "ribbon"), 46, 170);
    const Surface sword = plant_surface(plant_of_form(content, "sword"), 90, 100);
    // One drawing serves both ribbon plants. The left one ends 6 pixels above the bottom edge, the
    // right one reaches 2 pixels past it and is cut off there.
    paste(cr, ribbon, 4, h - 176);
    paste(cr, ribbon, w - 54, h - 168);
    paste(cr, sword, w - 130, h - 104);
    // The splash shows its fish in the whole window, the welcome picture above the buttons.
    const std::vector<SceneFish> school =
        welcome ? std::vector<SceneFish>{{600, 22, 30, 70, 62, 0, false},
                                         {2600, 286, 50, 64, 42, -0.2, true},
                                         {200, 150, 66, 40, 18, 0, false},
                                         {200, 186, 78, 36, 16, 0, false},
                                         {200, 116, 82, 38, 17, 0, false}}
                : std::vector<SceneFish>{
                      {600, 40, 86, 110, 96, 0, false},  {2600, 226, 140, 80, 52, -0.2, true},
                      {200, 150, 168, 44, 20, 0, false}, {200, 186, 184, 40, 18, 0, false},
                      {200, 118, 190, 42, 19, 0, false}, {1200, 292, 78, 44, 20, 0.1, true}};
    for (const SceneFish& f : school) draw_fish(cr, content, f);
    if (welcome) {
        // The lower part fades to white under the window's buttons.
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, h * 0.42, 0, h * 0.6);
        cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 1);
        cairo_set_source(cr, fade);
        cairo_pattern_destroy(fade);
        cairo_rectangle(cr, 0, h * 0.42, w, h * 0.58);
        cairo_fill(cr);
        title(cr, w / 2.0, h * 0.2, 34);
    } else {
        title(cr, w / 2.0, h * 0.36, 44);
    }
    // Completes pending drawing, as Cairo asks for before a surface's pixels are read directly.
    cairo_surface_flush(s.surface());
    return s;
}

// Faces are drawn unscaled into a box of 32 x 32, so kButtonSide has to suit that size. A state
// other than "down" or "disabled" gives the normal look, while an unknown button throws.
Surface toolbar_button_surface(const std::string& button, const std::string& state) {
    const int n = kButtonSide;
    Surface s(n, n);
    cairo_t* cr = s.cr();
    const bool down = state == "down", disabled = state == "disabled";
    // The key: a rounded, lit plate; pressed it is darker and lit from below.
    rounded_rect(cr, 0.5, 0.5, n - 1, n - 1, 5);
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, 0, 0, n);
    const Rgba top = down ? Rgba{0.62, 0.78, 0.86, 1} : Rgba{0.96, 0.98, 1.0, 1};
    const Rgba bottom = down ? Rgba{0.80, 0.90, 0.95, 1} : Rgba{0.80, 0.86, 0.90, 1};
    cairo_pattern_add_color_stop_rgb(plate, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(plate, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, plate);
    cairo_pattern_destroy(plate);
    // Keeps the outline as the current path for the border stroke that follows.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    set_source(cr, down ? Rgba{0.20, 0.38, 0.50, 1} : Rgba{0.55, 0.62, 0.68, 1});
    cairo_stroke(cr);
    const Rgba ink = disabled ? Rgba{0.70, 0.72, 0.74, 1} : Rgba{0.05, 0.33, 0.50, 1};
    cairo_save(cr);
    // Shifts the face but not the plate, so the symbol seems to sink with the pressed key.
    if (down) cairo_translate(cr, 0.5, 1);
    if (button == "feed") {
        face_feed(cr, ink);
    } else if (button == "fish") {
        face_fish(cr, ink);
    } else if (button == "sound") {
        face_sound(cr, ink);
    } else if (button == "light") {
        face_light(cr, ink,
                   down ? Rgba{1.0, 0.86, 0.35, 1}
                        : (disabled ? Rgba{0.9, 0.9, 0.9, 1} : Rgba{1, 1, 1, 1}));
    } else if (button == "full-screen") {
        face_full_screen(cr, ink);
    } else if (button == "menu-bar") {
        face_menu_bar(cr, ink);
    } else if (button == "names") {
        face_names(cr, ink);
    } else {
        throw std::runtime_error("no toolbar button \"" + button + "\"");
    }
    cairo_restore(cr);
    cairo_surface_flush(s.surface());
    return s;
}

// Writes a file for each pairing of button and state, named like "feed-down.png". The splash comes
// first and needs the recipes of species 600, 2600, 200 and 1200, so a missing one throws before
// any toolbar picture is written.
void write_program_pictures(const Content& content, const std::filesystem::path& out_dir) {
    const auto dir = out_dir / kProgramPictureFolder;
    write_png_file(splash_surface(content, false), dir / "splash.png");
    write_png_file(splash_surface(content, true), dir / "welcome.png");
    for (const char* button : kToolbarButtons)
        for (const char* state : kButtonStates)
            write_png_file(toolbar_button_surface(button, state),
                           dir / "toolbar" / (std::string(button) + "-" + state + ".png"));
    write_dialog_pictures(dir);
}

}  // namespace contentgen
