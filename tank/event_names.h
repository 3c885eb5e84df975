// The names event notices carry, looked up in the open aquarium's records and files.
#pragma once

#include "toolbox/aquarium_events.h"

namespace tank {

// The open aquarium's lookups; the engine host takes them at registration.
toolbox::EventRecords& Tank_Event_Records();

}  // namespace tank
