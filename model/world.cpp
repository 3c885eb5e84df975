// The engine's one world object.
#include "model/world.h"

World& world() {
    static World the_world;
    return the_world;
}
