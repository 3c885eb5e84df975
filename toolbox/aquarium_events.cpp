// The installed receiver of the aquarium's events and its quiet default.
#include "toolbox/aquarium_events.h"

#include <atomic>

namespace toolbox {
namespace {

AquariumEvents g_quiet;
std::atomic<AquariumEvents*> g_installed{nullptr};

}  // namespace

void set_aquarium_events(AquariumEvents* events) {
    g_installed.store(events);
}

AquariumEvents& aquarium_events() {
    AquariumEvents* installed = g_installed.load();
    return installed ? *installed : g_quiet;
}

}  // namespace toolbox
