// Until the special creatures are built, special objects stand still.
#include "simulation/movement_seams.h"

void Step_Special_Object_Contact(Scene_Object&) {}
