// ChangeWater and list kind 15, the water. The records of a change exist only while it is open
// and are touched only under the engine lock.
#include "host/water_change.h"

#include <memory>

#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/world.h"
#include "simulation/numerics.h"
#include "simulation/water_change.h"
#include "simulation/water_chemistry.h"
#include "toolbox/message_text.h"
#include "toolbox/notify.h"

using toolbox::Notify_Host;

using sim::Change_Water;
using sim::Mix_Water;
using sim::New_Water;
using sim::Recompute_Water;
using sim::Water_Additions;

using model::Water_Record;
using model::World;
using model::world;

namespace host {
namespace {

using namespace lumarind_api;

constexpr double kNewWaterTemperature = 26.0;
constexpr double kLeastShare = 0.01;  // of the tank's volume
constexpr double kMostShare = 0.9;
constexpr i32 kNoticeWaterChanged = 2403;

struct WaterChange {
    Water_Record new_water;
    Water_Additions dose{};
    Water_Record result;
};

std::unique_ptr<WaterChange>& change() {
    static std::unique_ptr<WaterChange> open;
    return open;
}

void begin_change() {
    auto fresh = std::make_unique<WaterChange>();
    const Water_Record& tank = world().water;
    fresh->result = tank;
    New_Water(kNewWaterTemperature, kLeastShare * tank.volume, &fresh->new_water);
    change() = std::move(fresh);
}

// The water of an item: 0 the tank's, 1 the new water, 2 the result; null when there is none.
const Water_Record* water_item(i32 index) {
    switch (index) {
        case kWaterTank:
            return &world().water;
        case kWaterNew:
            return Get_Water_Before();
        case kWaterResult:
            return Get_Water_After();
        default:
            return nullptr;
    }
}

// The value a detail shows: temperatures and levels as they are, amounts per litre.
std::optional<double> water_value(const Water_Record& w, i32 code) {
    auto per_litre = [&](double amount) { return sim::ratio_or(amount, w.volume, 0.0); };
    switch (code) {
        case 600:
            return w.volume;
        case 601:
            return w.temperature;
        case 602:
            return w.temperature * 1.8 + 32.0;
        case 603:
            return w.ph;
        case 604:
            return w.gh;
        case 605:
            return per_litre(w.oxygen);
        case 606:
            return per_litre(w.carbon_dioxide);
        case 607:
            return per_litre(w.nitric_acid);
        case 608:
            return per_litre(w.ammonia);
        case 609:
            return per_litre(w.chlorine);
        case 610:
            return per_litre(w.magnesium);
        case 611:
            return per_litre(w.calcium);
        case 612:
            return per_litre(w.protein);
        case 613:
            return per_litre(w.carbohydrate);
        case 614:
            return per_litre(w.fat);
        case 615:
            return per_litre(w.vitamin);
        default:
            return std::nullopt;
    }
}

// Moves the tank water to the preview's result and tells the program. The change stays open.
// A change that the user stopped midway is a failure: no notice, and 0.
i32 commit_change() {
    if (!Is_Changing_Water()) return 0;
    Get_Water_Preview();
    // Copies: an alert raised by a shock may run the program's messages.
    const Water_Record result = change()->result;
    const double exchanged = change()->new_water.volume;
    if (Change_Water(result, exchanged) != 0) return 0;
    if (exchanged > 0.0) Notify_Host(kNoticeWaterChanged);
    return 1;
}

}  // namespace

bool Is_Changing_Water() {
    return change() != nullptr;
}

const Water_Record* Get_Water_Before() {
    return change() ? &change()->new_water : nullptr;
}

const Water_Record* Get_Water_After() {
    return change() ? &change()->result : nullptr;
}

Water_Additions* Get_Water_Dose() {
    return change() ? &change()->dose : nullptr;
}

void Get_Water_Preview() {
    WaterChange* open = change().get();
    if (open == nullptr) return;
    open->result = world().water;
    Recompute_Water(open->dose, &open->new_water);
    Mix_Water(&open->result, open->new_water);
}

void End_Water_Change() {
    change().reset();
}

i32 List_Water_Get(i32 index, i32 code, std::string& out) {
    const Water_Record* water = water_item(index);
    if (water == nullptr) return 0;
    if (code == kDetailMemo) {
        if (index != kWaterTank) return 0;
        out = toolbox::string_list_item(kWaterDescription, 1);
        return 1;
    }
    if (code == kDetailId) {
        out = Format_Item_Id(0, kListWater);
        return 1;
    }
    const auto value = water_value(*water, code);
    if (!value) return 0;
    out = three_decimals(*value);
    return 1;
}

i32 List_Water_Set(i32 index, i32 code, std::string_view input) {
    WaterChange* open = change().get();
    if (open == nullptr || index != kWaterNew || input.empty()) return 0;
    const double value = Parse_Real(input);
    const World& w = world();
    if (code == kDetailWaterVolume) {
        double volume = value;
        if (volume < kLeastShare * w.water.volume) volume = kLeastShare * w.water.volume;
        if (volume > kMostShare * w.water.volume) volume = kMostShare * w.water.volume;
        open->new_water.volume = volume;
    } else if (code == kDetailWaterCelsius || code == kDetailWaterFahrenheit) {
        double celsius = code == kDetailWaterCelsius ? value : (value - 32.0) * 0.5555555555555556;
        if (celsius < w.heater.minimum) celsius = w.heater.minimum;
        if (celsius > w.heater.maximum) celsius = w.heater.maximum;
        open->new_water.temperature = celsius;
    } else {
        return 0;
    }
    Get_Water_Preview();
    return 1;
}

}  // namespace host

using namespace host;

i32 ChangeWater(i32, i32 command) {
    host::WriteLockGuard lock;
    if (!lock.held()) return 0;
    switch (command) {
        case kWaterChangeBegin:
            // A change still open (its dialog went without ending it) starts over.
            begin_change();
            return 1;
        case kWaterChangeCommit:
            return commit_change();
        case kWaterChangeEnd:
            End_Water_Change();
            return 1;
        default:
            return 0;
    }
}
