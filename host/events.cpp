// Simulation events turned into notices with their three parameter texts.
#include <string>

#include "host/engine.h"
#include "platform/cp932.h"
#include "toolbox/errors.h"
#include "toolbox/message_text.h"
#include "toolbox/notify.h"

using toolbox::Four_CC;
using toolbox::Notify_Host_Event;
using toolbox::Report_Error;
using toolbox::Res_Type;

namespace host {
namespace {

// Turns the simulation's negative event codes into numbered notices with three texts.
// Engine::report_simulation_event picks the notice and fills event_params_, taking names through
// look_up from the current engine's EventRecords. Codes -39 and -38 send texts stored earlier by
// the two set_event methods, so the matching one has to run first. A missing data model or a
// failed lookup leaves a name empty, but the notice still goes out.
constexpr Res_Type kFishHeader = Four_CC("FshH");
constexpr Res_Type kClutchHeader = Four_CC("EggH");
constexpr i16 kCauseList = 7100;
constexpr i16 kAlertItemName = 1068;
constexpr i16 kAlertSpeciesName = 1069;
constexpr i16 kAlertClutchHeader = 1065;
constexpr i16 kAlertSicknessName = 1076;
constexpr u32 kMinutesPerDay = 1440;

// Event parameters are length-prefixed strings of at most 255 bytes.
std::string fit(std::string text) {
    // The cut length comes from the code page helper because a CP932 character can take two bytes,
    // and a plain cut at byte 255 could split one.
    text.resize(plat::cp932_cut_length(text, 255));
    return text;
}

toolbox::EventRecords* records() {
    Engine* engine = current_engine();
    return engine ? engine->event_records() : nullptr;
}

// Runs a lookup; a failure shows `alert` with the load's code and leaves the name empty.
template <typename Lookup>
void look_up(std::string& name, i16 alert, Lookup&& lookup) {
    name.clear();
    toolbox::EventRecords* source = records();
    // Without a data model there are no records to name.
    if (source == nullptr) return;
    const i16 error = lookup(*source);
    if (error != 0) {
        // The lookup writes straight into this string through the caller's reference, so whatever
        // it left there before failing is dropped.
        name.clear();
        Report_Error(alert, error, 0);
        return;
    }
    name = fit(std::move(name));
}

std::string fish_name(i16 fish) {
    std::string name;
    Event_Item_Name(fish, name, kFishHeader);
    return name;
}

std::string fish_species(i16 fish) {
    std::string name;
    Event_Species_Name(fish, name, kFishHeader);
    return name;
}

std::string clutch_name(i16 egg) {
    std::string name;
    Event_Item_Name(egg, name, kClutchHeader);
    return name;
}

std::string clutch_species(i16 egg) {
    std::string name;
    Event_Species_Name(egg, name, kClutchHeader);
    return name;
}

std::string sickness(i16 slot) {
    std::string name;
    Get_Sickness_Name(slot, name);
    return name;
}

u32 fish_age_days(i16 fish) {
    toolbox::EventRecords* source = records();
    // Whole days only, the rest is cut off: 1439 minutes give 0 and 3000 give 2. Without a data
    // model the age is 0.
    return source ? source->fish_age_minutes(fish) / kMinutesPerDay : 0;
}

// The member pointer chooses which number of the fish is read. Without a data model the result is
// -1, which the callers pass on as an index; the name lookup that follows then finds no data model
// either and gives an empty text.
i16 fish_field(i16 fish, i16 (toolbox::EventRecords::*field)(i16)) {
    toolbox::EventRecords* source = records();
    return source ? (source->*field)(fish) : -1;
}

}  // namespace

void Event_Item_Name(i16 index, std::string& name, Res_Type header) {
    look_up(name, kAlertItemName,
            [&](toolbox::EventRecords& r) { return r.item_name(index, header, name); });
}

void Event_Species_Name(i16 index, std::string& name, Res_Type header) {
    look_up(name, kAlertSpeciesName,
            [&](toolbox::EventRecords& r) { return r.species_name(index, header, name); });
}

void Get_Sickness_Name(i16 slot, std::string& name) {
    look_up(name, kAlertSicknessName,
            [&](toolbox::EventRecords& r) { return r.sickness_name(slot, name); });
}

void Engine::set_event_fish_age(i16 fish) {
    // The texts stay in event_params_ until code -39 sends them. Most other codes refill the same
    // array, so no other event should be reported in between.
    event_params_ = {fish_name(fish), fish_species(fish), std::to_string(fish_age_days(fish))};
}

void Engine::set_event_fish_egg(i16 fish, i16 egg) {
    event_params_[0] = fish_name(fish);
    event_params_[1] = clutch_name(egg);
}

i16 Engine::report_simulation_event(i16 index, i16 code, i16 extra) {
    // Codes outside -50 to -38 are not events and go back unchanged, so the caller can still act
    // on them: -37 returns -37, while a handled -38 returns 0.
    if (code < -50 || code > -38) return code;
    i32 notice = 0;
    auto& p = event_params_;
    switch (code) {
        case -50:
            notice = 2405;
            set_event_fish_age(index);
            break;
        case -49:
            notice = 2406;
            // What extra means depends on the code: here and for -48 a number printed as it is,
            // for -46 a second fish, for -44 an item of the cause list, for -41 a sickness slot
            // and for -40 a letter.
            p = {fish_name(index), fish_species(index), std::to_string(extra)};
            break;
        case -48:
            notice = 2407;
            p = {clutch_name(index), clutch_species(index), std::to_string(extra)};
            break;
        case -47:
            notice = 2408;
            p = {fish_name(index), fish_species(index),
                 sickness(fish_field(index, &toolbox::EventRecords::fish_sickness_slot))};
            break;
        case -46:
            notice = 2409;
            p = {fish_name(index), fish_name(extra), fish_species(index)};
            break;
        case -45:
            notice = 2410;
            p = {fish_name(index), fish_name(fish_field(index, &toolbox::EventRecords::fish_mate)),
                 fish_species(index)};
            break;
        case -44:
            notice = 2411;
            p = {clutch_name(index), clutch_species(index),
                 fit(toolbox::string_list_item(kCauseList, extra))};
            break;
        case -43: {
            notice = 2412;
            // Emptied first, so that a failed lookup or a missing data model does not send the
            // names of an earlier event.
            p = {};
            toolbox::EventRecords* source = records();
            if (source != nullptr) {
                std::string mother, father;
                const i16 error = source->clutch_parents(index, mother, father);
                if (error != 0) {
                    Report_Error(kAlertClutchHeader, error, 0);
                } else {
                    p[0] = fit(std::move(mother));
                    p[1] = fit(std::move(father));
                }
            }
            break;
        }
        case -42:
            notice = 2413;
            p = {fish_name(index), std::string(), std::string()};
            break;
        case -41:
            notice = 2414;
            p = {fish_name(index), fish_species(index), sickness(extra)};
            break;
        case -40:
            // Letters 1-10; any other number names no letter.
            if (extra < 0 || extra > 9) return 0;
            // The ten letters have consecutive notices: extra 0 gives 2415, 3 gives 2418 and 9
            // gives 2424, just below the 2425 of the next code.
            notice = 2415 + extra;
            p = {};
            break;
        case -39:
            notice = 2425;  // parameters filled beforehand by Set_Event_Fish_Age
            break;
        case -38:
            notice = 2426;  // parameters filled beforehand by Set_Event_Fish_Egg
            break;
    }
    Notify_Host_Event(notice, p[0], p[1], p[2]);
    return 0;
}

}  // namespace host
