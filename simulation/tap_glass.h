// Tapping the glass: which sound a tap makes by where it lands, fish near it fleeing away from
// it, and the stress a tap may cause. The tank window turns the click into tank coordinates,
// plays the sound, spins the tap cursor and runs two animation steps at once afterwards.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

constexpr i16 kTapSoundWater = 1000;
constexpr i16 kTapSoundSideGlass = 1001;
constexpr i16 kTapSoundTop = 1002;
constexpr i16 kTapSoundGravel = 1003;
// Health a successful stress roll costs before softening by power (Damage_Fish divides by 20).
constexpr double kTapDamage = 40.0;

// One tap at `p` (tank coordinates) at `now` (ticks of 1/60 s): the sound to play (the gravel
// sound below the gravel line, where nothing is startled); fish near it flee unless the names
// are shown. The time between this tap and the one before decides whether fish flee again.
i16 Tap_Glass(toolbox::Point16 p, u64 now, bool names_shown);
// 1002 near the top, 1001 within 15 % of the width from either side glass, else 1000.
i16 Tap_Sound_Id(toolbox::Point16 p);
// Every live fish within 100 pixels flees (when `dt` > 3 ticks) and, while the simulation runs,
// may be stressed.
void Startle_Fish_Near(toolbox::Point16 p, u64 dt);
void Flee_From_Point(model::Scene_Object& object, toolbox::Point16 p,
                     const toolbox::Rect16& bounds);
// A free point in the bounds cut to the side away from the tap.
toolbox::Point16 Flee_Target(model::Scene_Object& object, toolbox::Point16 p,
                             const toolbox::Rect16& bounds);
// The stress roll: likelier close to the tap, for a timid fish and for taps in quick succession.
void Tap_Stress(i16 fish, toolbox::Point16 p, toolbox::Point16 f, u64 dt);

}  // namespace sim
