// The breeding's services from the layers above, as installed.
#include "simulation/breeding/breeding_services.h"

namespace sim {

namespace {

// Keeps the installed breeding services and fish namer behind pointers that start at quiet
// defaults and return to them on null, so the accessors need no null check.
BreedingServices g_no_services;
BreedingServices* g_services = &g_no_services;
FishNamer g_no_namer;
FishNamer* g_namer = &g_no_namer;

}  // namespace

std::unique_ptr<AquariumChange> BreedingServices::begin_change() {
    class NoChange : public AquariumChange {
      public:
        i16 commit() override { return toolbox::kResFNotFound; }
    };
    // Callers get a real object, so they can call commit directly and learn of the failure from
    // its code.
    return std::make_unique<NoChange>();
}

void Set_Breeding_Services(BreedingServices* services) {
    g_services = services != nullptr ? services : &g_no_services;
}

BreedingServices& breeding_services() {
    return *g_services;
}

void Set_Fish_Namer(FishNamer* namer) {
    g_namer = namer != nullptr ? namer : &g_no_namer;
}

FishNamer& fish_namer() {
    return *g_namer;
}

}  // namespace sim
