// The breeding's services from the layers above, as installed.
#include "simulation/breeding/breeding_services.h"

namespace {

const BreedingServices kNone{};
const BreedingServices* g_services = nullptr;
Fish_Namer g_namer = nullptr;

}  // namespace

void Set_Breeding_Services(const BreedingServices* services) {
    g_services = services;
}

const BreedingServices& breeding_services() {
    return g_services ? *g_services : kNone;
}

void Set_Fish_Namer(Fish_Namer namer) {
    g_namer = namer;
}

Fish_Namer fish_namer() {
    return g_namer;
}
