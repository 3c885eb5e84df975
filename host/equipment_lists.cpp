// Kinds 11 and 12, the heater and the filter of the open aquarium: their descriptions, the
// heater's setting (read and written in degrees Celsius or Fahrenheit) and the filter's dirt.
#include "engine/lumarind_api.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "host/sound_binding.h"
#include "model/disk/header_records.h"
#include "model/world.h"
#include "simulation/equipment.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/result_codes.h"

using toolbox::Four_CC;
using toolbox::kNoteSoundFailed;
using toolbox::Play_Sound;
using toolbox::Report_Error;
using toolbox::Res_Type;

using sim::Set_Heater_Temperature;

using model::Heater_Record;
using model::world;

namespace host {
namespace {

using namespace lumarind_api;

// Answers detail queries about the heater and the filter: each getter switches on the code, fills
// the text and returns 1, or returns 0 for a code it does not serve. The heater's setting is kept
// in Celsius, so Fahrenheit is converted only on the way in and out.
constexpr u16 kHeaterSound = 26118;
// Five ninths, undoing the 1.8 in fahrenheit: an input of 77 becomes (77 - 32) * 5/9 = 25 degrees
// Celsius.
constexpr double kFahrenheitToCelsius = 0.5555555555555556;

double fahrenheit(double celsius) {
    return celsius * 1.8 + 32.0;
}

}  // namespace

// The text is assigned only after the header has loaded. When the load fails, out keeps what it
// held, the caller's alert is shown with the load's code and the result is 0.
i32 Equipment_Description(Res_Type type, i16 alert, std::string& out) {
    disk::ItemHeaderDisk header;
    if (const i16 e = Load_Header(type, kEquipmentHeaderId, header); e != 0) {
        Report_Error(alert, e, 0);
        return 0;
    }
    out = disk::text_of(header.description);
    return 1;
}

void Play_List_Sound(u16 id) {
    // A failed sound is reported and nothing is returned, so List_Heater_Set goes on to change the
    // setting.
    if (const i16 e = Play_Sound(id); e != 0) Report_Error(kNoteSoundFailed, e, 0);
}

i32 List_Heater_Get(i32, i32 code, std::string& out) {
    const Heater_Record& heater = world().heater;
    switch (code) {
        case kDetailMemo:
            return Equipment_Description(Four_CC("HtrH"), kAlertHeaterDescription, out);
        case kDetailId:
            out = Format_Item_Id(1, kListHeater);
            return 1;
        case kDetailHeaterCelsius:
            out = one_decimal(heater.setting);
            return 1;
        case kDetailHeaterFahrenheit:
            out = one_decimal(fahrenheit(heater.setting));
            return 1;
        default:
            return 0;
    }
}

i32 List_Heater_Set(i32, i32 code, std::string_view input) {
    // Checked before anything else, so a code that is not a temperature neither plays the sound
    // nor touches the heater.
    if (code != kDetailHeaterCelsius && code != kDetailHeaterFahrenheit) return 0;
    Play_List_Sound(kHeaterSound);
    const double value = Parse_Real(input);
    Set_Heater_Temperature(code == kDetailHeaterCelsius ? value
                                                        : (value - 32.0) * kFahrenheitToCelsius);
    return 1;
}

i32 List_Filter_Get(i32, i32 code, std::string& out) {
    switch (code) {
        case kDetailMemo:
            return Equipment_Description(Four_CC("FltH"), kAlertFilterDescription, out);
        case kDetailId:
            out = Format_Item_Id(1, kListFilter);
            return 1;
        case kDetailFilterDirtiness:
            out = one_decimal(world().filter.dirtiness);
            return 1;
        default:
            return 0;
    }
}

}  // namespace host
