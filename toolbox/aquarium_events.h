// What the simulation reports of the aquarium's life (deaths, sicknesses, births, letters) and
// the record lookups that name the individuals in those reports. The engine host makes notices
// of the events; the tank layer looks the names up. Both are installed at registration. The
// events' quiet default reports nothing; the lookups have no default, and the host treats a
// missing one as knowing no names.
#pragma once

#include <string>

#include "toolbox/types.h"

namespace toolbox {

// The lookups of the open aquarium's records. Each returns 0 and fills its output, or the load's
// error code.
class EventRecords {
  public:
    virtual ~EventRecords() = default;
    // The name in the item's header: 'FshH' by a fish's object id, 'EggH' by a clutch's.
    virtual i16 item_name(i16 index, Res_Type header, std::string& name) = 0;
    // The name in the 'FsTH' of the fish's or clutch's species.
    virtual i16 species_name(i16 index, Res_Type header, std::string& name) = 0;
    // The name in the 'SicH' of the sickness in that slot of the loaded sickness table.
    virtual i16 sickness_name(i16 slot, std::string& name) = 0;
    // The mother's and father's names in the clutch's 'EggH'.
    virtual i16 clutch_parents(i16 egg, std::string& mother, std::string& father) = 0;
    virtual i16 fish_sickness_slot(i16 fish) = 0;
    virtual i16 fish_mate(i16 fish) = 0;
    virtual u32 fish_age_minutes(i16 fish) = 0;
};

class AquariumEvents {
  public:
    virtual ~AquariumEvents() = default;
    // A simulation event code (-50..-38) becomes a notice; any other code comes back unchanged.
    virtual i16 report_simulation_event(i16 /*index*/, i16 code, i16 /*extra*/) { return code; }
    // Fill the parameters of the next "fish taken out" (-39) / "clutch taken with its fish" (-38).
    virtual void set_event_fish_age(i16 /*fish*/) {}
    virtual void set_event_fish_egg(i16 /*fish*/, i16 /*egg*/) {}
};

// Installs the events' receiver (nullptr: the quiet default); it outlives its installation.
void set_aquarium_events(AquariumEvents* events);
AquariumEvents& aquarium_events();

// The same by the names the engine's code uses.
inline i16 Report_Simulation_Event(i16 index, i16 code, i16 extra) {
    return aquarium_events().report_simulation_event(index, code, extra);
}
inline void Set_Event_Fish_Age(i16 fish) {
    aquarium_events().set_event_fish_age(fish);
}
inline void Set_Event_Fish_Egg(i16 fish, i16 egg) {
    aquarium_events().set_event_fish_egg(fish, egg);
}

}  // namespace toolbox
