// Built by the special creatures: special objects touched by special fish.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

// Switches a special accessory's animation on while a special fish touches it.
void Step_Special_Object_Contact(Scene_Object& object);
