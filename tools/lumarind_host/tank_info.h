// The tank-wide records of an aquarium file, read without the engine (the file is not changed).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "model/disk/tank_records.h"

namespace driver {

struct TankInfo {
    std::optional<i16> version;  // 'LuVe' 128
    std::optional<disk::AquaDisk> aquarium;
    std::optional<disk::WaterDisk> water;
    std::optional<disk::FoodTimerDisk> feeder;
    std::optional<disk::HeaterDisk> heater;
    std::optional<disk::FilterDisk> filter;
    std::optional<disk::LightDisk> light;
    i16 fish = 0;  // 'FshI' records
    i16 clutches = 0;
};

// Reads the records with the calling program's own resource manager; nothing when the file is
// not a resource file.
std::optional<TankInfo> read_tank_info(const std::string& path);

// Prints the tank record, the water values, the fish count and the clock: exit status 0, or 1
// when the file cannot be read.
int print_tank_info(const std::string& path, std::FILE* out);

}  // namespace driver
