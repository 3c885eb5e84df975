// The record lookups that event notices take their parameter texts from.
#pragma once

#include <string>

#include "toolbox/types.h"

namespace host {

// The data model implements these. Each lookup returns 0 and fills its output, or the load's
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

}  // namespace host
