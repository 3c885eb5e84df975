// Until the staged fish and the carrying of young are built, fish of growth stages stand still,
// and carried young sit at their carrier's swimming position.
#include "simulation/movement_seams.h"

#include "model/world.h"

void Fish_Behaviour_Tick_Staged(Scene_Object&, OffscreenRef&, Rect16&, i16) {}

Point16 Fish_Carry_Point(i16 carrier_fish) {
    const SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        if (scene[i].type == kSceneFish && scene[i].index == carrier_fish) return scene[i].point;
    }
    return Point16{};
}
