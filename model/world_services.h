// What the data model asks of the layers above it: the tank picture of the presentation and the
// growth stages' speeds of the staged fish. Each installs its own at registration; the quiet
// defaults make no region, redraw nothing and know no growth stage's speed.
#pragma once

#include <optional>

#include "model/fish_records.h"
#include "model/item_records.h"
#include "model/owned_refs.h"
#include "toolbox/types.h"

namespace model {

class TankPictureServices {
  public:
    virtual ~TankPictureServices() = default;
    // Makes an empty region; null when none is made.
    virtual RegionRef new_region() { return nullptr; }
    // Rebuilds the tank picture inside the rectangle and shows it.
    virtual void redraw_tank_area(const toolbox::Rect16& /*area*/) {}
};
// Installs the tank picture (nullptr: the quiet default); it outlives its installation.
void Set_Tank_Picture_Services(TankPictureServices* services);
TankPictureServices& tank_picture_services();

class GrowthStageSpeeds {
  public:
    virtual ~GrowthStageSpeeds() = default;
    // The speed block of a staged fish's growth stage for its age (species 3400); nothing when
    // unknown, and the fish uses its species' block.
    virtual std::optional<SpeedInfo> growth_stage_speed(const Fish_Record& /*fish*/) {
        return std::nullopt;
    }
};
// Installs the speeds (nullptr: the quiet default); they outlive their installation.
void Set_Growth_Stage_Speeds(GrowthStageSpeeds* speeds);
GrowthStageSpeeds& growth_stage_speeds();

// The same by the name the engine's code uses.
inline void Redraw_Tank_Area(const toolbox::Rect16& area) {
    tank_picture_services().redraw_tank_area(area);
}

}  // namespace model
