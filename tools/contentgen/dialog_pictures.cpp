// The event, set-up and warning pictures drawn with Cairo: small water tiles with simple fish,
// eggs and care tools, each event in four frames that the pop-up cycles through.
#include "tools/contentgen/dialog_pictures.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace contentgen {
namespace {

// Draws small pictures with Cairo and saves them as PNG files. write_dialog_pictures runs through
// the picture numbers, gets a freshly drawn Surface for each and passes it to write_png_file. For
// an event, event_surface paints the water tile and then calls one drawing function out of
// kEvents, which builds its scene from shared helpers such as fish, bubble and gravel; a set-up
// step is built up layer by layer in setup_step_surface. Later shapes cover earlier ones, and
// colour and line width stay set on the context between calls, so the order of calls matters. The
// number alone decides what is drawn.
constexpr double kPi = 3.14159265358979;

const Rgba kInk{0.05, 0.20, 0.32, 1};
const Rgba kOrange{0.98, 0.55, 0.18, 1};
const Rgba kGrey{0.62, 0.64, 0.66, 1};
const Rgba kEgg{1.0, 0.93, 0.62, 1};
const Rgba kRed{0.90, 0.22, 0.32, 1};

// The tile every event picture stands on: water in a rounded box, lighter at the top.
void water_tile(cairo_t* cr, double w, double h) {
    // The box is inset by 1 because the outline, 1.5 wide, reaches 0.75 beyond its path and would
    // otherwise be cut at the edge.
    rounded_rect(cr, 1, 1, w - 2, h - 2, 9);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(water, 0, 0.82, 0.94, 0.99);
    cairo_pattern_add_color_stop_rgb(water, 1, 0.45, 0.72, 0.88);
    cairo_set_source(cr, water);
    // The context holds its own reference to the pattern, so this one can be dropped before the
    // fill.
    cairo_pattern_destroy(water);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    set_source(cr, Rgba{0.30, 0.52, 0.66, 1});
    cairo_stroke(cr);
}

// A fish seen from the side: body centre (cx, cy), `length` from nose to tail tip, facing left or
// right, belly rounder by `belly` (0 normal), upside down when lost.
struct FishLook {
    // Callers fill these fields by position, as in {kGrey, false, true}, so their order must not
    // change; fields left out keep the defaults.
    Rgba body = kOrange;
    bool left = false;
    bool upside_down = false;
    // Added to the body's half-height as a share of the length: at length 38, 0.12 raises it from
    // 8.36 to 12.92.
    double belly = 0;
};

// Draws the fish round the origin facing right and lets the transform place and mirror it, so no
// shape below needs a left-hand version. `body` and `height` are half-axes: at length 34 the nose
// lies 12.24 ahead of the centre and the tail ends 17 behind it.
void fish(cairo_t* cr, double cx, double cy, double length, const FishLook& look) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (look.left) cairo_scale(cr, -1, 1);
    // Turning y over also carries the eye, set above the middle, to the lower side.
    if (look.upside_down) cairo_scale(cr, 1, -1);
    const double body = length * 0.36;
    const double height = length * (0.22 + look.belly);
    // Tail, behind the body.
    cairo_move_to(cr, -body * 0.8, 0);
    cairo_line_to(cr, -length * 0.5, -height * 0.9);
    cairo_line_to(cr, -length * 0.5, height * 0.9);
    cairo_close_path(cr);
    set_source(cr, scaled(look.body, 0.85));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_scale(cr, body, height);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path survives the restore, but the stretched scale does not; stroking under that scale
    // would make the outline thicker along one axis than the other.
    cairo_restore(cr);
    set_source(cr, look.body);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    set_source(cr, scaled(look.body, 0.6));
    cairo_stroke(cr);
    // Eye: a cross when the fish is lost.
    const double ex = body * 0.55, ey = -height * 0.25, er = std::max(1.2, length * 0.045);
    if (look.upside_down) {
        cairo_set_line_width(cr, 1.2);
        set_source(cr, kInk);
        cairo_move_to(cr, ex - er, ey - er);
        cairo_line_to(cr, ex + er, ey + er);
        cairo_move_to(cr, ex + er, ey - er);
        cairo_line_to(cr, ex - er, ey + er);
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, ex, ey, er * 1.4, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // The pupil sits a little towards the nose; the mirroring above turns its gaze along with
        // the fish.
        cairo_arc(cr, ex + er * 0.3, ey, er * 0.8, 0, 2 * kPi);
        set_source(cr, kInk);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// cairo_arc first draws a line from the current point if there is one, so the path must be empty
// on entry. The closing stroke clears it again, which lets bubbles be drawn one after another.
void bubble(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_stroke(cr);
}

// The outline is about one unit wide, so `size` is roughly the width in pixels. The lower tip
// falls 0.35 of it below `cy`: 2.8 for a size of 8.
void heart(cairo_t* cr, double cx, double cy, double size, const Rgba& colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    cairo_move_to(cr, 0, 0.35);
    cairo_curve_to(cr, -0.1, 0.2, -0.55, 0.05, -0.5, -0.25);
    cairo_curve_to(cr, -0.45, -0.55, -0.05, -0.55, 0, -0.25);
    cairo_curve_to(cr, 0.05, -0.55, 0.45, -0.55, 0.5, -0.25);
    cairo_curve_to(cr, 0.55, 0.05, 0.1, 0.2, 0, 0.35);
    cairo_close_path(cr);
    cairo_restore(cr);
    set_source(cr, colour);
    cairo_fill(cr);
}

void egg(cairo_t* cr, double x, double y, double r, const Rgba& colour) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    set_source(cr, colour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    // The rim is a darker shade of the egg's own colour, so a grey egg gets a grey rim without a
    // second parameter.
    set_source(cr, scaled(colour, 0.7));
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.3, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

// Eggs `count` of a clutch laid in rows from (x, y).
void clutch(cairo_t* cr, double x, double y, int count, const Rgba& colour) {
    // Four eggs to a row, 7 apart; each further row goes 6 higher and half a space to the right,
    // so its eggs rest in the gaps. Egg 5 lies at x + 10.5, y - 6.
    for (int i = 0; i < count; ++i) egg(cr, x + (i % 4) * 7 + (i / 4) * 3.5, y - (i / 4) * 6, 3.2, colour);
}

// A star with four points. Both control points of each side coincide at 0.15 r from the centre,
// which pulls the sides inwards and leaves the tips thin.
void sparkle(cairo_t* cr, double x, double y, double r, const Rgba& colour) {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    cairo_close_path(cr);
    set_source(cr, colour);
    cairo_fill(cr);
}

void gravel(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 2, h - 12, w - 4, 10);
    set_source(cr, Rgba{0.80, 0.70, 0.52, 1});
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        // Nine pebbles spread evenly between x = 6 and x = w - 6, 7.5 apart on a tile 72 wide; i %
        // 3 lowers them by 0 to 2 so that they do not form a straight line.
        cairo_arc(cr, 6 + i * (w - 12) / 8.0, h - 10 + (i % 3), 2.2, 0, 2 * kPi);
        set_source(cr, Rgba{0.62, 0.52, 0.38, 1});
        cairo_fill(cr);
    }
}

// The kinds of event by their first picture, each drawn in frame `frame` (0..3).
void food(cairo_t* cr, int frame) {
    cairo_save(cr);
    cairo_translate(cr, 22, 18);
    // 2.3 radians, about 132 degrees, tips the can so that its lid, drawn at the top, points down
    // to the right. The odd frames add 0.15, which looks like shaking.
    cairo_rotate(cr, 2.3 + (frame % 2 == 0 ? 0.0 : 0.15));
    rounded_rect(cr, -7, -10, 14, 20, 2);
    set_source(cr, Rgba{0.85, 0.25, 0.20, 1});
    cairo_fill(cr);
    cairo_rectangle(cr, -7, -12, 14, 4);
    set_source(cr, kGrey);
    cairo_fill(cr);
    cairo_restore(cr);
    const double flakes[][2] = {{30, 26}, {36, 22}, {33, 30}, {40, 27}, {28, 33}};
    for (int i = 0; i < 5; ++i) {
        // Each flake falls 7 pixels a frame, and the extra `i` staggers them: flake 0 is at 26,
        // 33, 40 and 47.
        const double y = flakes[i][1] + frame * 7 + i;
        cairo_rectangle(cr, flakes[i][0] + (i % 2) * 2, y, 3, 2.4);
        set_source(cr, i % 2 ? Rgba{0.95, 0.78, 0.30, 1} : Rgba{0.75, 0.45, 0.20, 1});
        cairo_fill(cr);
    }
    fish(cr, 44, 60, 24, {kOrange, true});
}

void medicine(cairo_t* cr, int frame) {
    cairo_save(cr);
    cairo_translate(cr, 26, 16);
    cairo_rotate(cr, 2.0);
    rounded_rect(cr, -7, -11, 14, 20, 3);
    set_source(cr, Rgba{0.35, 0.60, 0.85, 1});
    cairo_fill(cr);
    cairo_rectangle(cr, -4, -16, 8, 6);
    set_source(cr, Rgba{0.95, 0.95, 0.95, 1});
    cairo_fill(cr);
    cairo_rectangle(cr, -1.5, -6, 3, 9);
    cairo_rectangle(cr, -4.5, -3, 9, 3);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
    // The drop's lower end goes from 32 to 59 over the four frames and so stops just above the
    // rings, which are centred on 62.
    const double drop_y = 28 + frame * 9;
    cairo_move_to(cr, 40, drop_y - 5);
    cairo_curve_to(cr, 43, drop_y, 44, drop_y + 3, 40, drop_y + 4);
    cairo_curve_to(cr, 36, drop_y + 3, 37, drop_y, 40, drop_y - 5);
    set_source(cr, Rgba{0.40, 0.25, 0.75, 1});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.2);
    // No ring in frame 0, then one more each frame. Outer rings are wider and fainter: ring 2 has
    // half-axes 14 and 3.5 and an opacity of 0.4.
    for (int r = 0; r < frame; ++r) {
        cairo_save(cr);
        cairo_translate(cr, 40, 62);
        cairo_scale(cr, 4 + r * 5, 1.5 + r);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9 - r * 0.25);
        cairo_stroke(cr);
    }
}

void water_change(cairo_t* cr, int frame) {
    // A jug pouring into the tank; the surface waves.
    cairo_save(cr);
    cairo_translate(cr, 20, 20);
    cairo_rotate(cr, -0.7);
    rounded_rect(cr, -9, -10, 18, 20, 3);
    set_source(cr, Rgba{0.95, 0.95, 0.98, 1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    set_source(cr, kInk);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 29, 20);
    cairo_curve_to(cr, 35, 24, 34, 40, 35, 50);
    cairo_set_line_width(cr, 3.5);
    cairo_set_source_rgba(cr, 0.25, 0.55, 0.85, 0.85);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_move_to(cr, 4, 52);
    // One wave is 2 * pi / 0.35, about 18 pixels, long. Each frame shifts it by 6, a third of
    // that, so frame 3 is nearly in phase with frame 0 again.
    for (double x = 4; x <= 68; x += 2)
        cairo_line_to(cr, x, 52 + 2.2 * std::sin((x + frame * 6) * 0.35));
    cairo_stroke(cr);
    bubble(cr, 36, 58 - frame * 2, 2);
}

void filter(cairo_t* cr, int frame) {
    rounded_rect(cr, 44, 10, 20, 44, 3);
    set_source(cr, Rgba{0.35, 0.38, 0.42, 1});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, 47, 15 + i * 7, 14, 3);
        set_source(cr, Rgba{0.55, 0.60, 0.65, 1});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 40, 50, 6, 4);
    set_source(cr, Rgba{0.35, 0.38, 0.42, 1});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // The height repeats after four frames, so the rise runs on smoothly when the animation
        // starts over. Bubble 4 has phase 3.2 in frame 0 (y = 20.8) and wraps to 0.2 in frame 1 (y
        // = 53.8), back near the bottom.
        const double phase = std::fmod(i * 0.8 + frame, 4.0);
        bubble(cr, 34 + std::sin(i + frame) * 3, 56 - phase * 11, 2 + i % 3);
    }
    gravel(cr, kEventSide, kEventSide);
}

void fish_lost(cairo_t* cr, int frame) {
    // A quarter turn a frame gives offsets of 0, 2, 0 and -2, one full bob in four frames.
    const double bob = std::sin(frame * kPi / 2) * 2;
    fish(cr, 36, 20 + bob, 34, {kGrey, false, true});
    bubble(cr, 50, 40 - frame * 3, 2);
    gravel(cr, kEventSide, kEventSide);
}

void eggs_laid(cairo_t* cr, int frame) {
    fish(cr, 32, 30, 34, {kOrange, false, false, 0.05});
    // The clutch grows from 2 eggs to 4, 6 and 8; the second row starts in frame 2.
    clutch(cr, 22, 54, 2 + frame * 2, kEgg);
    gravel(cr, kEventSide, kEventSide);
}

void young_born(cairo_t* cr, int frame) {
    fish(cr, 28, 28, 36, {Rgba{0.30, 0.65, 0.90, 1}, false, false, 0.03});
    // One young fish in frame 0 and four in frame 3. The earlier ones keep their places, so the
    // group grows instead of jumping about.
    for (int i = 0; i <= frame; ++i)
        fish(cr, 46 + i * 5, 44 + (i % 2) * 8, 11, {Rgba{0.45, 0.75, 0.95, 1}, false});
    gravel(cr, kEventSide, kEventSide);
}

void sickness(cairo_t* cr, int frame) {
    const double shake = frame % 2 == 0 ? -1 : 1;
    fish(cr, 36 + shake, 34, 38, {Rgba{0.62, 0.72, 0.40, 1}, true});
    // These are places on the tile, not relative to the fish. They need the same `shake` to stay
    // on its body, and moving the fish means changing this table too.
    const double spots[][2] = {{33, 32}, {39, 36}, {37, 29}, {43, 33}};
    for (const auto& s : spots) {
        cairo_arc(cr, s[0] + shake, s[1], 1.3, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) bubble(cr, 18 - i * 2, 28 - i * 7 - frame, 1.5 + i * 0.5);
    gravel(cr, kEventSide, kEventSide);
}

void pregnancy(cairo_t* cr, int frame) {
    fish(cr, 34, 38, 38, {Rgba{0.95, 0.45, 0.55, 1}, false, false, 0.12});
    // The heart beats by switching between sizes 10 and 13.
    heart(cr, 52, 18, 10 + (frame % 2) * 3, kRed);
    gravel(cr, kEventSide, kEventSide);
}

void pair(cairo_t* cr, int frame) {
    // Both fish swim inwards by this amount, so their centres close from 32 to 23 apart. In frame
    // 3 the noses are still about 2.8 apart; a larger step would make the bodies overlap.
    const double near = frame * 1.5;
    fish(cr, 20 + near, 40, 28, {Rgba{0.30, 0.55, 0.95, 1}, false});
    fish(cr, 52 - near, 40, 28, {Rgba{0.98, 0.45, 0.55, 1}, true});
    heart(cr, 36, 20, 8 + frame * 1.5, kRed);
}

void eggs_lost(cairo_t* cr, int frame) {
    // The eggs are the same in all four frames; the rising bubble is what moves.
    clutch(cr, 22, 52, 8, kGrey);
    bubble(cr, 40, 40 - frame * 6, 2);
    gravel(cr, kEventSide, kEventSide);
}

void hatching(cairo_t* cr, int frame) {
    // Frame 0 shows the whole egg, frame 1 adds the crack, and frames 2 and 3 show the open shell.
    if (frame < 2) {
        egg(cr, 36, 40, 12, kEgg);
        if (frame == 1) {
            cairo_move_to(cr, 26, 38);
            cairo_line_to(cr, 31, 42);
            cairo_line_to(cr, 35, 37);
            cairo_line_to(cr, 40, 43);
            cairo_line_to(cr, 46, 38);
            cairo_set_line_width(cr, 1.4);
            set_source(cr, kInk);
            cairo_stroke(cr);
        }
    } else {
        // The shell's lower half, and the young fish leaving it.
        cairo_arc(cr, 36, 44, 12, 0, kPi);
        cairo_close_path(cr);
        set_source(cr, kEgg);
        cairo_fill(cr);
        // The young fish starts at (36, 30) above the shell and is at (46, 24) one frame later.
        fish(cr, 36 + (frame - 2) * 10, 30 - (frame - 2) * 6, 18, {Rgba{0.45, 0.75, 0.95, 1}});
    }
    gravel(cr, kEventSide, kEventSide);
}

void recovery(cairo_t* cr, int frame) {
    fish(cr, 36, 38, 38, {kOrange, false});
    const double angle = frame * kPi / 4;
    for (int i = 0; i < 3; ++i) {
        const double a = angle + i * 2 * kPi / 3;
        // Three sparkles, a third of a turn apart, move round the fish by 45 degrees a frame. The
        // larger one, radius 6 instead of 4, changes with the frame: 0, 1, 2 and then 0 again.
        sparkle(cr, 36 + 24 * std::cos(a), 36 + 20 * std::sin(a), 4 + (i == frame % 3 ? 2 : 0),
                Rgba{1.0, 0.90, 0.35, 1});
    }
}

void letter(cairo_t* cr, int frame) {
    const double y = 22 + std::sin(frame * kPi / 2) * 3;
    cairo_rectangle(cr, 16, y, 40, 28);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.4);
    set_source(cr, kInk);
    cairo_stroke(cr);
    cairo_move_to(cr, 16, y);
    cairo_line_to(cr, 36, y + 16);
    cairo_line_to(cr, 56, y);
    cairo_stroke(cr);
    // Drawn after the flap so that it covers the flap's point at y + 16, like a seal.
    heart(cr, 36, y + 18, 8, kRed);
    // % and * bind equally and from the left, so this is 4 + (frame % 2) * 2: radius 4 or 6.
    sparkle(cr, 60, y - 6 + frame, 4 + frame % 2 * 2, Rgba{1.0, 0.88, 0.30, 1});
}

void eggs_taken_out(cairo_t* cr, int frame) {
    // Handle, net and eggs are all placed from this one height, so they rise together: 50, 41, 32,
    // 23.
    const double y = 50 - frame * 9;
    // A net on a handle lifting the clutch out.
    cairo_move_to(cr, 58, y - 30);
    cairo_line_to(cr, 46, y - 4);
    cairo_set_line_width(cr, 2.5);
    set_source(cr, Rgba{0.55, 0.40, 0.25, 1});
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 34, y);
    cairo_scale(cr, 14, 8);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    set_source(cr, kInk);
    cairo_stroke(cr);
    clutch(cr, 25, y + 2, 4, kEgg);
    gravel(cr, kEventSide, kEventSide);
}

using EventDrawing = void (*)(cairo_t*, int);
// The position in this table is the picture numbering: entry k holds pictures 4k + 1 to 4k + 4, so
// reordering changes what a file number shows. Raising kEventPictures without adding a function
// here still compiles but leaves null pointers at the end.
constexpr EventDrawing kEvents[kEventPictures / 4] = {
    food,      medicine,  water_change, filter, fish_lost, eggs_laid, young_born,    sickness,
    pregnancy, pair,      eggs_lost,    hatching, recovery, letter,   eggs_taken_out};

}  // namespace

Surface event_surface(int number) {
    // This check keeps the table index below within 0 to 14.
    if (number < 1 || number > kEventPictures)
        throw std::runtime_error("no event picture " + std::to_string(number));
    Surface s(kEventSide, kEventSide);
    cairo_t* cr = s.cr();
    water_tile(cr, kEventSide, kEventSide);
    // Numbers start at 1, hence the subtraction. Number 30 gives 29 / 4 = 7, sickness, and 29 % 4
    // = 1, its second frame.
    kEvents[(number - 1) / 4](cr, (number - 1) % 4);
    cairo_surface_flush(s.surface());
    return s;
}

// Paints one stage of the tank from back to front. The conditions use >=, so each picture is drawn
// from nothing yet still holds what the earlier steps brought in.
Surface setup_step_surface(int step) {
    if (step < 1 || step > kSetupSteps)
        throw std::runtime_error("no set-up step " + std::to_string(step));
    const double w = kSetupWidth, h = kSetupHeight;
    Surface s(kSetupWidth, kSetupHeight);
    cairo_t* cr = s.cr();
    // The glass, the water rising over the first steps, then what each step brings.
    const double left = 10, top = 10, right = w - 10, bottom = h - 8;
    // Here `bottom` is 82 and a full tank is 66 deep, so the surface stands at 65.5 in step 1 and
    // at 16 from step 4 on. Dividing by 4.0 matters: whole-number division would leave steps 1 to
    // 3 without water.
    const double level = bottom - (bottom - top - 6) * std::min(1.0, step / 4.0);
    cairo_rectangle(cr, left, level, right - left, bottom - level);
    // The gradient spans the whole tank, not the water, so the colour at a given height stays the
    // same while the level rises.
    cairo_pattern_t* water = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(water, 0, 0.70, 0.88, 0.97);
    cairo_pattern_add_color_stop_rgb(water, 1, 0.38, 0.66, 0.85);
    cairo_set_source(cr, water);
    cairo_pattern_destroy(water);
    cairo_fill(cr);
    cairo_rectangle(cr, left + 1, bottom - 9, right - left - 2, 9);
    set_source(cr, Rgba{0.80, 0.70, 0.52, 1});
    cairo_fill(cr);
    if (step >= 2) {  // accessories: a rock
        cairo_move_to(cr, 74, bottom - 8);
        cairo_curve_to(cr, 76, bottom - 22, 94, bottom - 24, 98, bottom - 8);
        cairo_close_path(cr);
        set_source(cr, Rgba{0.50, 0.50, 0.52, 1});
        cairo_fill(cr);
    }
    if (step >= 6) {  // plants, taller once each plant is in
        const double tall = step >= 7 ? 46 : 26;
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        set_source(cr, Rgba{0.20, 0.60, 0.25, 1});
        for (int i = 0; i < 4; ++i) {
            const double x = 20 + i * 6;
            cairo_move_to(cr, x, bottom - 8);
            cairo_curve_to(cr, x - 4, bottom - tall * 0.5, x + 5, bottom - tall * 0.7,
                           x + (i % 2 ? 3 : -3), bottom - tall + i * 3);
            cairo_stroke(cr);
        }
    }
    // Step 3 is the first with enough water: the surface is at 32.5 and the fish's back at about
    // 35.2. In step 2, with the surface at 49, it would hang in the air.
    if (step >= 3) fish(cr, 62, 40, 22, {kOrange, true});
    if (step >= 4) clutch(cr, 46, bottom - 12, 4, kEgg);
    if (step >= 5) {
        fish(cr, 86, 56, 18, {Rgba{0.30, 0.55, 0.95, 1}});
        fish(cr, 44, 58, 16, {Rgba{0.95, 0.45, 0.55, 1}, true});
    }
    if (step >= 8) {  // medicine: a faint violet tint
        // Laid over what is drawn so far, so it tints fish and plants too; food and bubbles come
        // later and keep their colours.
        cairo_rectangle(cr, left, level, right - left, bottom - level);
        cairo_set_source_rgba(cr, 0.55, 0.40, 0.85, 0.08);
        cairo_fill(cr);
    }
    if (step >= 9) {  // food
        for (int i = 0; i < 4; ++i) {
            // Placed from `level`, so the flakes stay just under the surface if the filling
            // changes.
            cairo_rectangle(cr, 52 + i * 5, level + 3 + (i % 2) * 3, 2.5, 2);
            set_source(cr, Rgba{0.75, 0.45, 0.20, 1});
            cairo_fill(cr);
        }
    }
    if (step >= 10) {
        // The bubbles climb 4 pixels with each step after 10, which keeps the last steps from
        // looking alike: the lowest is at 66, 62 and then 58.
        for (int i = 0; i < 3; ++i) bubble(cr, 100, bottom - 16 - i * 12 - (step - 10) * 4, 2 + i);
    }
    // The glass over it all, and a tick when the tank is ready.
    rounded_rect(cr, left, top, right - left, bottom - top, 2);
    cairo_set_line_width(cr, 2);
    set_source(cr, Rgba{0.25, 0.40, 0.50, 1});
    cairo_stroke(cr);
    cairo_rectangle(cr, left - 3, top - 3, right - left + 6, 4);
    set_source(cr, Rgba{0.25, 0.40, 0.50, 1});
    cairo_fill(cr);
    if (step == kSetupSteps) {
        cairo_move_to(cr, 48, 30);
        cairo_line_to(cr, 58, 40);
        cairo_line_to(cr, 76, 18);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        set_source(cr, Rgba{0.15, 0.65, 0.30, 1});
        cairo_stroke(cr);
    }
    cairo_surface_flush(s.surface());
    return s;
}

Surface exclaim_surface() {
    const double n = kExclaimSide;
    Surface s(kExclaimSide, kExclaimSide);
    cairo_t* cr = s.cr();
    cairo_move_to(cr, n / 2, 3);
    cairo_line_to(cr, n - 2, n - 4);
    cairo_line_to(cr, 2, n - 4);
    cairo_close_path(cr);
    // Round joins stop the thick outline from running out into a long spike at the sharp top
    // corner.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    set_source(cr, Rgba{1.0, 0.82, 0.15, 1});
    cairo_fill_preserve(cr);
    set_source(cr, Rgba{0.55, 0.40, 0.05, 1});
    cairo_stroke(cr);
    rounded_rect(cr, n / 2 - 2.2, 12, 4.4, 14, 2);
    set_source(cr, kInk);
    cairo_fill(cr);
    // The dot has no colour call of its own: it uses the ink still set from the bar above.
    cairo_arc(cr, n / 2, 31, 2.6, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_surface_flush(s.surface());
    return s;
}

void write_dialog_pictures(const std::filesystem::path& pictures_dir) {
    char name[32];
    for (int i = 1; i <= kEventPictures; ++i) {
        // Two digits with a leading zero, 7 becoming "event-07.png", keep the files in number
        // order when sorted by name.
        std::snprintf(name, sizeof name, "event-%02d.png", i);
        write_png_file(event_surface(i), pictures_dir / "events" / name);
    }
    for (int i = 1; i <= kSetupSteps; ++i) {
        std::snprintf(name, sizeof name, "step-%02d.png", i);
        write_png_file(setup_step_surface(i), pictures_dir / "setup" / name);
    }
    write_png_file(exclaim_surface(), pictures_dir / "exclaim.png");
}

}  // namespace contentgen
