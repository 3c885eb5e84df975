// A clean world for each model test, and pictures and regions that count how many are alive.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "model/lifecycle.h"
#include "model/world.h"
#include "model/world_services.h"
#include "toolbox/context.h"
#include "toolbox/random.h"

namespace model_test {

// A tank picture that records every area it is asked to redraw, and makes regions when told how.
struct RecordedRedraws : model::TankPictureServices {
    explicit RecordedRedraws(std::function<void(const toolbox::Rect16&)> on_redraw)
        : on_redraw(std::move(on_redraw)) {}
    model::RegionRef new_region() override { return make_region ? make_region() : nullptr; }
    void redraw_tank_area(const toolbox::Rect16& area) override { on_redraw(area); }
    std::function<void(const toolbox::Rect16&)> on_redraw;
    std::function<model::RegionRef()> make_region;
};

// Live pictures and regions made by the helpers below.
inline int& live_objects() {
    static int live = 0;
    return live;
}

// An empty object of its type (a picture of no size, a region of nothing), counted while it lives.
template <class T>
std::shared_ptr<T> counted() {
    ++live_objects();
    return std::shared_ptr<T>(new T{}, [](T* p) {
        --live_objects();
        delete p;
    });
}

inline model::OffscreenRef counted_picture() {
    return counted<toolbox::Offscreen_Port>();
}
inline model::RegionRef counted_region() {
    return counted<toolbox::Region_Block>();
}

// A length-prefixed name.
template <class Name>
Name name_of(const char* text) {
    Name name{};
    name[0] = static_cast<u8>(std::strlen(text));
    std::memcpy(name.data() + 1, text, name[0]);
    return name;
}

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean() {
        model::World& w = model::world();
        model::Set_Tank_Picture_Services(nullptr);
        model::Set_Growth_Stage_Speeds(nullptr);
        for (auto& part : w.parts) part.reset();
        model::Dispose_World();
        model::Reset_Simulation();
        w.display = model::TankDisplayState{};
        w.run = model::SimulationRunState{};
        w.Process_Cursor = 0;
        toolbox::context().random.scripted.clear();
    }

    // Appends a fish of the species with the given health; returns its index.
    static i16 add_fish(i16 species, i16 health, u8 sex = 'M') {
        model::Fish_Record fish;
        fish.species = species;
        fish.sex = sex;
        fish.condition.health = health;
        i16 index = -1;
        EXPECT_EQ(model::Add_Fish_Record(fish, index), 0);
        return index;
    }

    static i16 add_species(const char* name, u16 id = 600) {
        model::Species_Record species;
        species.id = id;
        species.name = name_of<model::Name255>(name);
        i16 index = -1;
        EXPECT_EQ(model::Add_Species_Record(species, index), 0);
        return index;
    }
};

}  // namespace model_test
