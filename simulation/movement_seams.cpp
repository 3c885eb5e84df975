// Until swimming, feeding and the special creatures are built nothing moves on its own, a click
// on the glass does nothing, and no food can be dropped (the drop reports a failure, so feeding
// announces nothing).
#include "simulation/movement_seams.h"

#include "model/world.h"
#include "toolbox/result_codes.h"

void Fish_Behaviour_Tick(Scene_Object&, Packed_Sprite&, Rect16&, i16) {}
void Fish_Behaviour_Tick_Staged(Scene_Object&, OffscreenRef&, Rect16&, i16) {}
i16 Move_Food_Piece(Food_Piece&, OffscreenRef&, Rect16&, i16) {
    return 0;
}
void Step_Special_Object_Contact(Scene_Object&) {}
i16 Drop_Food() {
    return kCodeStopped;
}
void Tap_Tank(u32) {}
// Until the carrying of young is built, carried young sit at their carrier's swimming position.
Point16 Fish_Carry_Point(i16 carrier_fish) {
    const SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        if (scene[i].type == kSceneFish && scene[i].index == carrier_fish) return scene[i].point;
    }
    return Point16{};
}
