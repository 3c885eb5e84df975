// The six records that exist once per open aquarium: aquarium, water, heater, filter, light and
// automatic feeder.
#pragma once

#include "model/basic_types.h"
#include "model/item_records.h"

namespace model {

struct Aquarium_Record {
    u32 clock = 0;  // the simulation clock (Clock_Seconds); only moves forward
    toolbox::Rect16 tank_rect;
    toolbox::Rect16 second_rect;  // stored with the record; nothing else reads it
    double speed = 1.0;           // 0 paused .. 100
    u16 trailing_word = 0;        // carried by whole-record copies only; the reset keeps it
};

struct Water_Record {
    double volume = 0;  // litres
    double temperature = 0;
    double ph = 0;
    double gh = 0;
    // Amounts in the whole volume, in the order of ElevenDoubles.
    double oxygen = 0;
    double carbon_dioxide = 0;
    double nitric_acid = 0;
    double ammonia = 0;
    double chlorine = 0;
    double calcium = 0;
    double magnesium = 0;
    double protein = 0;
    double carbohydrate = 0;
    double fat = 0;
    double vitamin = 0;
    u16 trailing_word = 0;  // carried by whole-record copies; the reset keeps it
};

struct Heater_Record {
    i16 power = 0;
    double maximum = 0;
    double minimum = 0;
    double setting = 0;
    u32 spare = 0;
    u8 changed = 0;
    toolbox::Rect16 picture_rect;  // the reset keeps it
};

struct Filter_Record {
    double dirtiness = 0;  // percent 0..100
    i16 strength = 0;
    toolbox::Point16 point;
    toolbox::Point16 position;  // where its picture stands (vertical, horizontal)
    OffscreenRef working_picture;
    Picture_List pictures;
    u8 changed = 0;
    toolbox::Rect16 picture_rect;  // where its picture was drawn into the tank picture
};

struct Light_Record {
    u8 lamp_on = 0;
    u32 switch_stamp = 0;  // start of the period whose plant effect is not yet applied
    u16 word = 0;
    u8 timer_on = 0;
    i16 lit_hours = 0;
    i16 dark_hours = 0;
    u8 timer_phase = 0;  // 1 lit, 0 dark
    u32 next_switch = 0;
    i16 speed_tenths = 0;
    u8 changed = 0;
};

struct Food_Timer_Record {
    u8 on = 0;
    u32 next_feeding = 0;
    u32 interval = 0;  // seconds of simulated time
    u8 changed = 0;
};

// Initialisers used by the reset. Trailing words and the heater's and filter's picture rectangles
// are kept; the filter's picture list is emptied.
void Init_Aquarium_Record(Aquarium_Record& record);
void Clear_Water_Record(Water_Record& record);
void Init_Heater_Record(Heater_Record& record);
void Init_Filter_Record(Filter_Record& record);
void Init_Light_Record(Light_Record& record);
void Init_Food_Timer_Record(Food_Timer_Record& record);

}  // namespace model
