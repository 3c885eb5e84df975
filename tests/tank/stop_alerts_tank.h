// A tank test that counts the stop alerts, notes and questions the engine shows while it runs,
// for tests in which a failure must be told to the keeper.
#pragma once

#include "tests/tank/open_tank_fixture.h"
#include "toolbox/host_services.h"

class StopAlertsTankTest : public OpenTankTest {
  protected:
    void SetUp() override {
        OpenTankTest::SetUp();
        toolbox::set_host_services(&alerts_);
    }
    void TearDown() override {
        toolbox::set_host_services(nullptr);
        OpenTankTest::TearDown();
    }

    struct StopAlerts : toolbox::HostServices {
        int shown = 0;
        int noted = 0;
        int asked = 0;  // questions, each answered no
        i16 show_alert(i16 kind) override {
            if (kind == toolbox::kAlertKindStop) ++shown;
            if (kind == toolbox::kAlertKindNote) ++noted;
            return 0;
        }
        bool ask_user(toolbox::AlertBox, const char*) override {
            ++asked;
            return false;
        }
    };
    StopAlerts alerts_;
};
