// What the tank tests put into an open tank: a species, three fish (the first two mates, the
// third naming a mate and a sickness the tank lacks) with their relation records, a clutch, an
// accessory, a plant type and a plant.
#pragma once

#include <array>
#include <string>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "tests/tank/open_tank_fixture.h"

inline constexpr i16 kSpeciesId = 1400;
inline const std::string kSpeciesName = "Neon Tetra";

inline std::string text_of(const std::array<u8, 34>& name) {
    return {reinterpret_cast<const char*>(name.data() + 1), name[0]};
}

disk::FishTypeDisk fish_type();
disk::Fish_Info_Record fish_info(const std::string& name, u32 own_id, i16 mate_id);

class TankContentsTest : public OpenTankTest {
  protected:
    // Writes the contents into the open tank and updates its file; the tank stays open.
    void fill_tank();
};
