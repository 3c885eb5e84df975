// ui_stock_tank TANK.lmn [LAMP_OFF_SECONDS]: puts three adult fish of a hardy species into a
// closed tank and sets its clock to now, so that the program opens a living tank without a long
// catch-up; with LAMP_OFF_SECONDS, the lamp is on and its timer switches it off that many seconds
// from now.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

using toolbox::Get_Current_Seconds;

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: ui_stock_tank TANK.lmn [LAMP_OFF_SECONDS]\n");
        return 2;
    }
    using namespace host_test;
    const std::string tank = argv[1];
    constexpr u32 kAdult = 30 * 1440;
    constexpr u32 kLifeSpan = 1000 * 1440;
    constexpr u16 kSpeedTenths = 10;  // the timer's hours kept at the speed 1.0
    const u32 now = Get_Current_Seconds();
    std::vector<std::string> failures = {
        put_fish(tank,
                 {stored_fish("Bob", 'M', 1, kAdult), stored_fish("Ann", 'F', 2, kAdult),
                  stored_fish("Kai", 'M', 3, kAdult)},
                 kLifeSpan),
        set_clock_and_speed(tank, now, 1.0)};
    if (argc == 3)
        failures.push_back(set_light_timer(
            tank, now + static_cast<u32>(std::strtoul(argv[2], nullptr, 10)), kSpeedTenths));
    for (const std::string& failure : failures) {
        if (!failure.empty()) {
            std::fprintf(stderr, "ui_stock_tank: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}
