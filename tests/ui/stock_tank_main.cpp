// ui_stock_tank TANK.lmn: puts three adult fish of a hardy species into a closed tank and sets its
// clock to now, so that the program opens a living tank without a long catch-up.
#include <cstdio>

#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

using toolbox::Get_Current_Seconds;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_stock_tank TANK.lmn\n");
        return 2;
    }
    using namespace host_test;
    const std::string tank = argv[1];
    constexpr u32 kAdult = 30 * 1440;
    constexpr u32 kLifeSpan = 1000 * 1440;
    for (const std::string& failure :
         {put_fish(tank,
                   {stored_fish("Bob", 'M', 1, kAdult), stored_fish("Ann", 'F', 2, kAdult),
                    stored_fish("Kai", 'M', 3, kAdult)},
                   kLifeSpan),
          set_clock_and_speed(tank, Get_Current_Seconds(), 1.0)}) {
        if (!failure.empty()) {
            std::fprintf(stderr, "ui_stock_tank: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}
