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

// A food's or medicine's record: its resource id and the stock it holds.
struct ItemStock {
    u16 id = 0;
    i16 stock = 0;
};
// The record of `type` ('Fd_I' or 'DrgI') in the file at `path`: the one of resource id `id`, or
// the file's first when no id is given; nothing when there is none or the file cannot be read.
std::optional<ItemStock> read_item_stock(const std::string& path, toolbox::Res_Type type,
                                         std::optional<u16> id = std::nullopt);

// Prints the tank record, the water values, the fish count and the clock: exit status 0, or 1
// when the file cannot be read.
int print_tank_info(const std::string& path, std::FILE* out);

}  // namespace driver
