// The tanks the presentation benchmarks draw: a background, still plants and accessories standing
// on the bottom, fish and food pieces, placed at random from a seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <random>

#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/scene_objects.h"
#include "tests/presentation/packed_frame.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"

namespace bench_tank {

inline model::OffscreenRef offscreen(i16 w, i16 h) {
    toolbox::Offscreen_Port* o = nullptr;
    const toolbox::Rect16 r{0, 0, h, w};
    toolbox::New_Offscreen(&o, 8, &r);
    return model::OffscreenRef(o, &toolbox::Dispose_Offscreen);
}

// A fish-like frame: an ellipse of literal colour bytes in transparent rows.
inline toolbox::Packed_Sprite fish_frame(i16 w, i16 h, u8 colour) {
    std::vector<u8> stream;
    auto put16 = [&](i16 v) {
        stream.push_back(static_cast<u8>(v));
        stream.push_back(static_cast<u8>(v >> 8));
    };
    for (i16 y = 0; y < h; ++y) {
        const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        const i16 half = static_cast<i16>(w / 2.0 * std::sqrt(std::max(0.0, 1 - dy * dy)));
        const i16 left = static_cast<i16>(w / 2 - half);
        if (left > 0) {
            put16(static_cast<i16>(-left));
            stream.push_back(255);
        }
        put16(static_cast<i16>(2 * half));
        for (i16 x = 0; x < 2 * half; ++x) stream.push_back(static_cast<u8>(colour + x % 7));
        const i16 right = static_cast<i16>(w - left - 2 * half);
        if (right > 0) {
            put16(static_cast<i16>(-right));
            stream.push_back(255);
        }
    }
    put16(0);
    return presentation_test::packed_frame(w, h, stream);
}

// What a benchmark tank holds: its size, its still objects, fish and food, and the seed that places
// them.
struct TankLayout {
    i16 width = 0;
    i16 height = 0;
    int still_objects = 0;
    i16 still_width = 0;       // the still objects' least width and height, and the spans of the
    i16 still_width_span = 0;  // random parts added
    i16 still_height = 0;
    i16 still_height_span = 0;
    i16 still_room = 0;  // the still objects' left edges lie in the width less this
    int fish = 0;
    i16 fish_width = 0;  // fish frames are fish_width..(fish_width + fish_width_span - 1) wide
    i16 fish_width_span = 0;
    i16 fish_margin = 0;  // the fish keep this far from the tank's edges
    int food_pieces = 0;
    u32 seed = 0;
};

// A world laid out by `layout` (its size, objects and seed), drawn into `picture` and shown in
// `window`.
struct Tank {
    model::OffscreenRef picture;
    model::OffscreenRef window;
    std::vector<toolbox::Packed_Sprite> frames;

    explicit Tank(const TankLayout& layout) {
        using namespace model;
        using toolbox::Pixel_Map_Surface;
        using toolbox::Port_Pixel_Map;
        toolbox::Init_Drawing();
        World& w = world();
        w.aquarium.tank_rect = {0, 0, layout.height, layout.width};
        w.light.lamp_on = 1;
        picture = offscreen(layout.width, layout.height);
        toolbox::Attach_Port_To_Dib(picture.get());
        window = offscreen(layout.width, layout.height);
        w.display.window_port = window;
        w.display.work_offscreen = picture;
        auto background = offscreen(layout.width, layout.height);
        Pixel_Map_Surface(*Port_Pixel_Map(background.get())).fill(30);
        presentation::New_Background_Scene_Object(background);
        Species_Record species;
        species.id = 600;
        i16 s = -1;
        Add_Species_Record(species, s);
        std::mt19937 rng(layout.seed);
        for (int i = 0; i < layout.still_objects; ++i) {
            auto p = offscreen(layout.still_width + rng() % layout.still_width_span,
                               layout.still_height + rng() % layout.still_height_span);
            Pixel_Map_Surface(*Port_Pixel_Map(p.get())).fill(static_cast<u8>(40 + i));
            Scene_Object o;
            o.type = i % 2 ? kScenePlant : kSceneAccessory;
            o.depth = static_cast<i16>(1 + rng() % 400);
            const i16 left = static_cast<i16>(rng() % (layout.width - layout.still_room));
            o.rect = {static_cast<i16>(layout.height - p->port_rect.bottom), left, layout.height,
                      static_cast<i16>(left + p->port_rect.right)};
            o.picture = p;
            i16 at = -1;
            Insert_Sprite(o, at);
        }
        for (int i = 0; i < layout.fish; ++i) {
            Fish_Record fish;
            fish.species = s;
            i16 f = -1;
            Add_Fish_Record(fish, f);
            const i16 fw = static_cast<i16>(layout.fish_width + rng() % layout.fish_width_span),
                      fh = static_cast<i16>(fw / 2);
            frames.push_back(fish_frame(fw, fh, static_cast<u8>(100 + i % 100)));
            Scene_Object o;
            o.type = kSceneFish;
            o.index = f;
            o.depth = static_cast<i16>(1 + rng() % 400);
            const i16 margin = layout.fish_margin;
            const i16 top = static_cast<i16>(margin + rng() % (layout.height - fh - 2 * margin)),
                      left = static_cast<i16>(margin + rng() % (layout.width - fw - 2 * margin));
            o.rect = {top, left, static_cast<i16>(top + fh), static_cast<i16>(left + fw)};
            o.sprite = frames.back();
            i16 at = -1;
            Insert_Sprite(o, at);
        }
        for (int i = 0; i < layout.food_pieces; ++i) {
            Food_Piece piece;
            piece.picture = offscreen(6, 6);
            Pixel_Map_Surface(*Port_Pixel_Map(piece.picture.get())).fill(200);
            const i16 top = static_cast<i16>(rng() % (layout.height - 6)),
                      left = static_cast<i16>(rng() % (layout.width - 6));
            piece.rect = {top, left, static_cast<i16>(top + 6), static_cast<i16>(left + 6)};
            i16 at = -1;
            w.food_pieces.append(piece, at);
        }
    }
    ~Tank() {
        toolbox::Set_Port(nullptr);
        model::Dispose_World();
        for (const toolbox::Packed_Sprite& f : frames) toolbox::Dispose_Handle(f.stream);
        picture = nullptr;
        window = nullptr;
        toolbox::Shutdown_Graphics();
    }
    Tank(const Tank&) = delete;
    Tank& operator=(const Tank&) = delete;
};

}  // namespace bench_tank
