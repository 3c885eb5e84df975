// A small tank in memory for the simulation tests: a fake calendar, a recording host, one
// species and helpers to add fish and process entries.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/program_messages.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "platform/clock.h"
#include "simulation/process_tick.h"
#include "tests/common/healthy_fish.h"
#include "tests/simulation/runner_of.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/context.h"
#include "toolbox/random.h"

namespace simtest {

// Calendar seconds since 1904 that move only when told.
class FakeCalendar : public plat::ClockSource {
  public:
    u64 seconds = 3'000'000'000;
    u64 ms = 0;
    uint64_t monotonic_ms() override { return ms; }
    std::optional<plat::LocalTime> local_now() override {
        plat::LocalTime t;
        t.year = 1904;
        t.year_day = static_cast<int>(seconds / 86400);
        t.hour = static_cast<int>(seconds % 86400 / 3600);
        t.minute = static_cast<int>(seconds % 3600 / 60);
        t.second = static_cast<int>(seconds % 60);
        return t;
    }
};

struct Event {
    i16 index;
    i16 code;
    i16 extra;
    bool operator==(const Event&) const = default;
};

// Records progress reports and simulation events; cancels the progress report when told.
class RecordingHost : public host::ProgramMessages, public toolbox::AquariumEvents {
  public:
    std::vector<i16> progress;
    std::vector<Event> events;
    bool cancel = false;
    i32 language = 0;
    i16 report_progress(i16 stage) override {
        progress.push_back(stage);
        return cancel ? -1 : 0;
    }
    i16 report_simulation_event(i16 index, i16 code, i16 extra) override {
        events.push_back({index, code, extra});
        return code;
    }
    // The fish whose age the next "fish taken out" event names.
    std::vector<i16> fish_ages;
    void set_event_fish_age(i16 fish) override { fish_ages.push_back(fish); }
    // The (fish, clutch) pairs named for "clutch taken with its fish" events.
    std::vector<std::pair<i16, i16>> fish_eggs;
    void set_event_fish_egg(i16 fish, i16 egg) override { fish_eggs.push_back({fish, egg}); }
    i32 get_language() const override { return language; }
    // The kinds of the alerts shown.
    std::vector<i16> alerts;
    i16 show_alert(i16 kind) override {
        alerts.push_back(kind);
        return 0;
    }
    // Care notices (2401 food added ...) sent to the program.
    intptr_t send_host_message(plat::Window, u32 message, uintptr_t wparam, intptr_t) override {
        if (message == lumarind_api::HOST_MSG_EVENT)
            sent_events.push_back(static_cast<i32>(wparam));
        return 0;
    }
    std::vector<i32> sent_events;
};

class SimTank : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::set_clock_source(&calendar);
        toolbox::set_host_services(&host);
        toolbox::set_aquarium_events(&host);
        toolbox::context().random.scripted.clear();
        // Each test draws from the start of the sequence, whichever tests ran before it.
        toolbox::Reset_Random();
        model::Reset_Simulation();
        model::world().Process_Cursor = 0;
        model::world().run = {};
        sim::set_process_runner(nullptr);
        model::World& w = model::world();
        w.aquarium.clock = static_cast<u32>(calendar.seconds);
        w.aquarium.tank_rect = toolbox::Rect16{0, 0, 480, 640};
        w.water.volume = 100;
        w.water.temperature = 25;
        species = add_species();
    }
    void TearDown() override {
        sim::set_process_runner(nullptr);
        toolbox::context().random.scripted.clear();
        toolbox::set_aquarium_events(nullptr);
        toolbox::set_host_services(nullptr);
        plat::set_clock_source(nullptr);
        model::Dispose_World();
        model::Reset_Simulation();
    }

    // A species whose fish live 100 days and are adult from day 20.
    i16 add_species(u16 id = 600) {
        model::Species_Record s;
        s.id = id;
        s.grow.babyShrinkV = 40;
        s.grow.babyShrinkH = 50;
        s.grow.adultStart = 20 * 1440;
        s.grow.lifeSpan = 100 * 1440;
        s.unhealthyValRes = 30;
        for (model::LiveRateRow& row : s.LIVE_RATE) row = {1000, -1000, 2000, -2000, 0};
        i16 index = -1;
        EXPECT_EQ(model::Add_Species_Record(s, index), 0);
        return index;
    }

    // A live, healthy fish of `species_index`.
    i16 add_fish(i16 species_index = 0) {
        model::Fish_Record f = test_support::healthy_adult_fish(species_index);
        f.size_v = 100;
        f.size_h = 100;
        f.condition.sick_threshold = 30;
        f.condition.stomach_capacity = 10;
        f.condition.inertia = 20;
        i16 index = -1;
        EXPECT_EQ(model::Add_Fish_Record(f, index), 0);
        return index;
    }

    model::Fish_Record& fish(i16 index) { return model::world().fish[index]; }

    // Sickness slot 0 loaded: id 401, rate 36, a new illness at level 20.
    void load_sickness_slot() {
        model::world().sicknesses[0] = model::Sickness_Slot{401, 0, 36, 20, 0};
        model::world().sickness_count = 1;
    }

    // The fish's scene object behind the tank background (which is always entry 0).
    i16 add_fish_object(i16 fish_index, i16 mover = model::kMoverFree) {
        model::Scene_Object background;
        background.type = model::kSceneBackground;
        i16 index = -1;
        EXPECT_EQ(model::Insert_Sprite(background, index), 0);
        model::Scene_Object object;
        object.type = model::kSceneFish;
        object.index = fish_index;
        object.depth = 10;
        object.move_state = 2;
        object.mover = mover;
        EXPECT_EQ(model::Insert_Sprite(object, index), 0);
        return index;
    }

    i16 add_process(i16 kind, i16 sub_kind, i16 index, u32 last_run) {
        model::Process_Entry e;
        e.kind = kind;
        e.sub_kind = sub_kind;
        e.index = index;
        e.last_run = last_run;
        i16 out = -1;
        EXPECT_EQ(model::Add_Process(e, out), 0);
        return out;
    }

    u32 now() const { return static_cast<u32>(calendar.seconds); }

    FakeCalendar calendar;
    RecordingHost host;
    i16 species = -1;
};

}  // namespace simtest
