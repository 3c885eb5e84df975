// The special creatures' tests on an open tank: templates of floating objects, species, fish
// with scene objects, scripted draws and the simulation events reported.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/disk/item_records.h"
#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "model/world_services.h"
#include "simulation/special/tank_objects.h"
#include "simulation/special/visits.h"
#include "tank/aquarium_file.h"
#include "tank/res_records.h"
#include "tests/common/healthy_fish.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/context.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

namespace special_tank {

using namespace model;
using namespace toolbox;
using namespace tank;

// Records the areas the tank is asked to draw again while it lives.
struct RecordedRedraws : TankPictureServices {
    RecordedRedraws() { Set_Tank_Picture_Services(this); }
    ~RecordedRedraws() override { Set_Tank_Picture_Services(nullptr); }
    void redraw_tank_area(const Rect16& area) override { areas.push_back(area); }
    bool whole_tank() const {
        return std::find(areas.begin(), areas.end(), world().aquarium.tank_rect) != areas.end();
    }
    std::vector<Rect16> areas;
};

// The resource type of a four-character text.
inline Res_Type code_of(const char* t) {
    return static_cast<Res_Type>(u32(u8(t[0])) << 24 | u32(u8(t[1])) << 16 | u32(u8(t[2])) << 8 |
                                 u8(t[3]));
}

struct Event {
    i16 index, code, extra;
    bool operator==(const Event&) const = default;
};

class Events : public toolbox::AquariumEvents {
  public:
    std::vector<Event> seen;
    i16 report_simulation_event(i16 index, i16 code, i16 extra) override {
        seen.push_back({index, code, extra});
        return code;
    }
};

inline std::vector<u8> header_named(const std::string& name, u8 tag) {
    std::vector<u8> b(512, 0);
    b[0] = static_cast<u8>(name.size());
    std::copy(name.begin(), name.end(), b.begin() + 1);
    b[291] = tag;
    return b;
}

// Scripts the draws that make the next Ranged_Random calls give these values.
struct Draw {
    i16 lo, hi, value;
};
inline void script(std::initializer_list<Draw> draws) {
    auto& scripted = toolbox::context().random.scripted;
    scripted.clear();
    for (const Draw& d : draws) scripted.push_back(toolbox::random_draw_for(d.lo, d.hi, d.value));
}

// The plant type "Silver Reed", whose plants make the rewards 20, 30 and 40.
inline i16 add_reed_type() {
    Plant_Type_Record type;
    const std::string reed = "Silver Reed";
    type.name[0] = static_cast<u8>(reed.size());
    std::copy(reed.begin(), reed.end(), type.name.begin() + 1);
    i16 t = -1;
    EXPECT_EQ(Add_Plant_Type_Record(type, t), 0);
    return t;
}

class SpecialCreatures : public OpenTankTest {
  protected:
    void SetUp() override {
        OpenTankTest::SetUp();
        toolbox::set_aquarium_events(&events_);
        toolbox::context().random.scripted.clear();
    }
    void TearDown() override {
        toolbox::set_aquarium_events(nullptr);
        OpenTankTest::TearDown();
    }

    // The templates of a floating object: header "Special <template>" with that template's tag
    // (0: a plain object), record, `pictures` pictures of w x h and its two display pictures.
    static void object_templates(i16 id, i16 pictures, i16 template_id = 0, int w = 40,
                                 int h = 30) {
        CurrentResFile current(Aquarium_File());
        const std::string name = template_id ? "Special " + std::to_string(template_id) : "Thing";
        add(Four_CC("FO_H"), id, "",
            header_named(name, static_cast<u8>(template_id ? template_id - 127 : 0)));
        disk::AccessoryDisk record;
        record.picture_count = static_cast<u16>(pictures);
        record.has_process = disk::flag_to_bool_word(1);
        add(Four_CC("FO_I"), id, "", disk::pack(record));
        for (i16 i = 0; i < pictures; ++i)
            ASSERT_TRUE(fixtures::add_picture(Four_CC("FOPC"), static_cast<i16>(id + i), w, h));
        for (i16 i = 0; i < 2; ++i)
            ASSERT_TRUE(fixtures::add_picture(Four_CC("FODP"), static_cast<i16>(id + i), 8, 8));
    }

    static i16 species(u16 code) {
        Species_Record s;
        s.id = code;
        s.grow.adultStart = 1440;
        s.grow.lifeSpan = 1000 * 1440;
        i16 index = -1;
        EXPECT_EQ(Add_Species_Record(s, index), 0);
        return index;
    }

    // An adult, living fish with a scene object whose rect is `rect`, at `depth`.
    static i16 fish(i16 species_index, Rect16 rect = {300, 300, 320, 340}, i16 depth = 200) {
        Fish_Record f = test_support::healthy_adult_fish(species_index);
        f.own_id = static_cast<u32>(7000 + world().fish.count());
        f.condition.power = 60;
        i16 index = -1;
        EXPECT_EQ(Add_Fish_Record(f, index), 0);
        Scene_Object o;
        o.active = 1;
        o.type = kSceneFish;
        o.index = index;
        o.rect = rect;
        o.point = {static_cast<i16>((rect.top + rect.bottom) / 2),
                   static_cast<i16>((rect.left + rect.right) / 2)};
        o.depth = depth;
        i16 at = -1;
        EXPECT_EQ(Insert_Sprite(o, at), 0);
        return index;
    }

    // How far an accessory at `depth` is raised above where it is placed (the gravel and band).
    static int depth_shift(i16 depth) {
        const auto& gravel = world().display.gravel;
        return static_cast<int>(gravel.height + gravel.band - depth * (gravel.band / 400.0));
    }
    static Scene_Object& sprite_of_fish(i16 fish) { return world().scene[Find_Fish_Sprite(fish)]; }
    static Scene_Object& sprite_of_accessory(i16 accessory) {
        return world().scene[Find_Accessory_Sprite(accessory)];
    }
    // A tank where a visit to object 10600 (at 350, 120) earns reward 40: an accessory like the
    // reference 130 and a reed at the reward's offset both there, an odd tenth of filter dirt;
    // and a visitor of species 10800 heading for the object, which is returned.
    static i16 tank_earning_reward_40() {
        object_templates(10600, 1, 129);
        object_templates(500, 1, 130);
        object_templates(10840, 1, 131);
        EXPECT_TRUE(sim::Add_Tank_Object(10600, Point16{350, 120}, 200));
        EXPECT_TRUE(sim::Add_Tank_Object(500, Point16{0, 400}, 0));
        Plant_Record plant;
        plant.type = add_reed_type();
        plant.vertical = 350 - 320;
        plant.horizontal = 120 - 80;
        i16 p = -1;
        EXPECT_EQ(Add_Plant_Record(plant, p), 0);
        world().filter.dirtiness = 2.75;
        const i16 visitor = fish(species(10800));
        sim::Assign_Special_Targets_B(false);
        return visitor;
    }
    static bool tank_holds(const char* type, i16 id) {
        CurrentResFile current(Aquarium_File());
        return Res_Exists_In_Cur_File(id, code_of(type)) != 0;
    }
    static u32 stored_word(const char* type, i16 id) {
        u32 v = 0;
        EXPECT_TRUE(Read_Special_Word(code_of(type), id, v)) << type << " " << id;
        return v;
    }

    Events events_;
};

}  // namespace special_tank
