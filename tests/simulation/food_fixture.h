// A tank with food for the feeding and swimming tests: pictures of a known size for food pieces
// and fish frames, a food kind the fish like, and a scene object per fish.
#pragma once

#include <memory>

#include "model/food_lists.h"
#include "model/scene_list.h"
#include "simulation/fish_looks.h"
#include "tests/simulation/frames_20x40.h"
#include "tests/simulation/sim_fixture.h"
#include "toolbox/draw/draw_types.h"

namespace simtest {

// Food pictures of 8 x 10 (height x width); fish frames of 20 x 40; the floor limit of the
// depth band 0.
inline model::OffscreenRef food_picture_8x10() {
    static const model::OffscreenRef picture = [] {
        auto port = std::make_shared<toolbox::Offscreen_Port>();
        port->port_rect = toolbox::Rect16{0, 0, 8, 10};
        return model::OffscreenRef(port);
    }();
    return picture;
}

// Every fish 20 x 40, sprites scaled about their point, foods of an 8 x 10 picture.
struct TestFrames : Frames20x40 {
    toolbox::Rect16 species_first_frame(i16, i16) override { return toolbox::Rect16{0, 0, 20, 40}; }
    i16 bottom_limit_for_depth(i16) override { return 5; }
    toolbox::Rect16 scale_sprite_rect(toolbox::Point16 p, const toolbox::Packed_Sprite& frame,
                                      u32 size) override {
        const i32 percent = static_cast<u16>(size & 0xFFFF);
        const i32 h = (frame.frame.bottom - frame.frame.top) * percent / 100;
        const i32 w = (frame.frame.right - frame.frame.left) * percent / 100;
        const i16 top = static_cast<i16>(p.v - h / 2), left = static_cast<i16>(p.h - w / 2);
        return toolbox::Rect16{top, left, static_cast<i16>(top + h), static_cast<i16>(left + w)};
    }
    void type_frame_size(i16, i16& w, i16& h) override {
        w = 40;
        h = 30;
    }
    model::OffscreenRef food_picture(i16) override { return food_picture_8x10(); }
};

inline TestFrames& test_frames() {
    static TestFrames frames;
    return frames;
}

class FoodTank : public SimTank {
  protected:
    void SetUp() override {
        SimTank::SetUp();
        sim::Set_Fish_Frames(&test_frames());
        model::World& w = model::world();
        w.display.gravel.height = 20;
        w.display.gravel.band = 30;
        w.species[species].preferred_foods.count = 1;
        w.species[species].preferred_foods.codes[0] = kLikedCode;
        w.species[species].speed.angle = 30;
        w.species[species].move_percent = 0;
        // The background stays scene entry 0; fish are looked up from entry 1.
        model::Scene_Object background;
        background.type = model::kSceneBackground;
        i16 index = -1;
        EXPECT_EQ(model::Insert_Sprite(background, index), 0);
    }
    void TearDown() override {
        sim::Set_Fish_Frames(nullptr);
        SimTank::TearDown();
    }

    static constexpr i16 kLikedCode = 2;

    i16 add_food(i16 portion, i16 stock, i16 piece_size, i16 type_code = kLikedCode) {
        model::Food_Record f;
        f.id = static_cast<i16>(100 + model::world().foods.count());
        f.type_code = type_code;
        f.portion = portion;
        f.stock = stock;
        f.piece_size = piece_size;
        f.sink_value = 20;
        f.composition = {40, 5, 5, 30, 10, 10};
        i16 index = -1;
        EXPECT_EQ(model::Add_Food_Record(f, index), 0);
        return index;
    }

    // A fish with a scene object at `point`, facing right, pausing.
    i16 add_swimming_fish(toolbox::Point16 point) {
        const i16 f = add_fish();
        fish(f).speed = {2, 10, 0.5, 0.5};
        model::Scene_Object object;
        object.active = 1;
        object.type = model::kSceneFish;
        object.index = f;
        object.depth = 200;
        object.point = point;
        object.target = point;
        object.mover = model::kMoverFree;
        object.move_state = 1;
        object.step_limit = 10;
        object.rect =
            toolbox::Rect16{static_cast<i16>(point.v - 10), static_cast<i16>(point.h - 20),
                            static_cast<i16>(point.v + 10), static_cast<i16>(point.h + 20)};
        i16 index = -1;
        EXPECT_EQ(model::Insert_Sprite(object, index), 0);
        return f;
    }

    model::Scene_Object& object_of(i16 f) { return *model::Find_Fish_Sprite_Handle(f); }
    model::Food_Piece& piece(i16 index) { return model::world().food_pieces[index]; }
};

}  // namespace simtest
