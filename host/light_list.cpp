// Kind 14, the lamp and its timer in the open aquarium: the lamp switch, the lit and dark hours,
// the timer and when it switches next.
#include "engine/lumarind_api.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "presentation/tank_window_port.h"
#include "simulation/light_plants.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/message_text.h"

using sim::Apply_Light_Switch;
using sim::kLampSound;
using sim::Set_Light_Timer;

using model::Light_Record;
using model::Set_Light_Record;
using model::world;
using toolbox::Four_CC;
using toolbox::kBusyCursorFirstId;
using toolbox::kBusyCursorFrames;
using toolbox::Start_Busy_Cursor;
using toolbox::Stop_Busy_Cursor;

using presentation::Redraw_Whole_Tank;

namespace host {
namespace {

using namespace lumarind_api;

constexpr i16 kTimerTexts = 128;  // 1 the timer is off, 2 it is on

}  // namespace

i32 List_Light_Get(i32 index, i32 code, std::string& out) {
    if (index != 0) return 0;
    const Light_Record& light = world().light;
    const bool timer = light.timer_on != 0;
    switch (code) {
        case kDetailMemo:
            return Equipment_Description(Four_CC("LigH"), kAlertLightDescription, out);
        case kDetailId:
            out = Format_Item_Id(1, kListLight);
            return 1;
        case kDetailSpeed:
            out = one_decimal(timer ? light.speed_tenths / 10.0 : world().aquarium.speed);
            return 1;
        case kDetailLamp:
            out = light.lamp_on ? "ON" : "OFF";
            return 1;
        case kDetailLitHours:
            out = whole_number(light.lit_hours);
            return 1;
        case kDetailDarkHours:
            out = whole_number(light.dark_hours);
            return 1;
        case kDetailLightTimer:
            out = timer ? "ON" : "OFF";
            return 1;
        case kDetailTimerNextAction:
            // What the next switch does: the opposite of the lamp when the timer was armed.
            out = !timer ? "" : light.timer_phase ? "OFF" : "ON";
            return 1;
        case kDetailTimerNextDate:
            out = timer ? padded_date(light.next_switch) : "";
            return 1;
        case kDetailTimerNextTime:
            out = timer ? time_of_day(light.next_switch) : "";
            return 1;
        case kDetailTimerState:
            out = toolbox::string_list_item(kTimerTexts, timer ? 2 : 1);
            return 1;
        default:
            return 0;
    }
}

i32 List_Light_Set(i32 index, i32 code, std::string_view input) {
    if (index != 0) return 0;
    switch (code) {
        case kDetailLamp: {
            Start_Busy_Cursor(kBusyCursorFrames, kBusyCursorFirstId);
            Apply_Light_Switch(input != "OFF");
            Play_List_Sound(kLampSound);
            Redraw_Whole_Tank();
            Stop_Busy_Cursor();
            return 1;
        }
        case kDetailLitHours:
        case kDetailDarkHours: {
            Light_Record light = world().light;
            (code == kDetailLitHours ? light.lit_hours : light.dark_hours) =
                Parse_Clamped_Number(input, 0, 99);
            if (light.lit_hours < 1 || light.dark_hours < 1) light.timer_on = 0;
            Set_Light_Record(light);
            return 1;
        }
        case kDetailLightTimer:
            // Refused with alert 1089 while the speed is too slow for a period to end.
            return Set_Light_Timer(input == "ON");
        default:
            return 0;
    }
}

}  // namespace host
