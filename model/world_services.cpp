/*
 * Each service sits behind a pointer that starts at a do-nothing default object, so the getters
 * have something to refer to before any installation; installing null puts that default back.
 */
#include "model/world_services.h"

namespace model {

namespace {

TankPictureServices g_no_picture;
TankPictureServices* g_picture = &g_no_picture;
GrowthStageSpeeds g_no_speeds;
GrowthStageSpeeds* g_speeds = &g_no_speeds;

}  // namespace

void Set_Tank_Picture_Services(TankPictureServices* services) {
    g_picture = services != nullptr ? services : &g_no_picture;
}

TankPictureServices& tank_picture_services() {
    return *g_picture;
}

void Set_Growth_Stage_Speeds(GrowthStageSpeeds* speeds) {
    g_speeds = speeds != nullptr ? speeds : &g_no_speeds;
}

GrowthStageSpeeds& growth_stage_speeds() {
    return *g_speeds;
}

}  // namespace model
