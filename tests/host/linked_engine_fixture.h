// A registered engine linked into the test program, in a system root of its own, with the clock
// held by the test and the worker stopped: nothing runs between the test's calls, and every random
// number is drawn by the catch-ups, from the seed Register took from the held clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/lumarind_api.h"
#include "host/engine.h"
#include "platform/clock.h"
#include "platform/window/headless_host.h"
#include "tests/common/temp_folder.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/lumarind_host/host_pictures.h"

namespace host_test {

class LinkedEngineTest : public ::testing::Test {
  protected:
    // `temporary_prefix` names the test's folder under /tmp ("lumarind-keeping-" ...).
    explicit LinkedEngineTest(std::string temporary_prefix)
        : temporary_prefix_(std::move(temporary_prefix)) {}

    // 2026-04-11 10:00 local time: the year day moves the clock on.
    static plat::LocalTime start_time() {
        return {.year = 2026, .year_day = 100, .month = 4, .day = 11, .hour = 10};
    }

    void SetUp() override {
        root_ = test_support::make_temp_folder(temporary_prefix_);
        ASSERT_FALSE(root_.empty());
        std::filesystem::create_directories(root_ / "system");
        std::filesystem::create_directories(root_ / "install");
        setenv("LUMARIND_SYSTEM_ROOT", (root_ / "system").c_str(), 1);
        // The engine is linked in: its folder is this program's, where the build put the built
        // "lumarind.rez" and pattern files. The ledgers of imported fish go to an installation of
        // their own.
        std::filesystem::copy_file(LUMARIND_ENGINE_LIBRARY, root_ / "install" / "Lumarind.so");
        ASSERT_EQ(fixtures::set_up_system((root_ / "install").string()), "");
        clock_.set_local(start_time());
        plat::set_clock_source(&clock_);
        window_host_ = std::make_unique<plat::HeadlessHost>();
        pictures_ = std::make_unique<driver::HostPictures>(driver::AnswerPolicy{}, nullptr);
        aquarium_ =
            Register(pictures_->tank_picture(), pictures_->full_screen_picture(), "1.1", 32, 0);
        ASSERT_NE(aquarium_, 0);
        host::current_engine()->stop_worker();
    }
    void TearDown() override {
        UnRegister(aquarium_);
        pictures_.reset();
        window_host_.reset();
        plat::set_clock_source(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Moves the held clock `days` further on from the start.
    void move_clock_on(int days) {
        days_ += days;
        plat::LocalTime t = start_time();
        t.year_day += days_;
        clock_.set_local(t);
    }

    std::string temporary_prefix_;
    std::filesystem::path root_;
    plat::ManualClock clock_;
    std::unique_ptr<plat::HeadlessHost> window_host_;
    std::unique_ptr<driver::HostPictures> pictures_;
    int32_t aquarium_ = 0;
    int days_ = 0;
};

}  // namespace host_test
