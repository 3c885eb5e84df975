// What the simulation calls of the engine host and of the record setters: progress, alerts,
// events, the language, and the setters that clamp, mark changed and post notices.
#pragma once

#include "model/fish_setters.h"
#include "model/tank_setters.h"
#include "simulation/water_setters.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"

namespace sim {}  // namespace sim
