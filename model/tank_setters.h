// Setters of the water, equipment, aquarium, food, medicine, plant and accessory records. Water
// limits marked "x volume" are per litre and scale with the tank's water volume.
#pragma once

#include "model/world.h"

namespace model {

// Each holds the value in its range, stores it, posts its detail code with change code 2708
// and returns the stored value.
double Set_Water_PH(double ph);                // 5..9; 603
double Set_Water_Nitric_Acid(double amount);   // 0..100 x volume; 607
double Set_Water_Ammonia(double amount);       // 0..10 x volume; 608
double Set_Water_Chlorine(double amount);      // 0..20 x volume; 609
double Set_Water_Protein(double amount);       // 0..100 x volume; 612
double Set_Water_Carbohydrate(double amount);  // 0..100 x volume; 613
double Set_Water_Fat(double amount);           // 0..100 x volume; 614
double Set_Water_Vitamins(double amount);      // 0..100 x volume; 615
// Replaces all fifteen values and the trailing word without limits; one notice, 601-615.
void Set_Water_Record(const Water_Record& record);

// Below the heater's minimum gives the minimum, else above its maximum the maximum. Returns 0.
toolbox::OsErr Store_Heater_Setting(double setting);
// Held to 0..100; returns the stored value truncated to a whole number.
i32 Set_Filter_Dirtiness(double dirtiness);
// Exchanges the wanted lamp state with the light's (the caller gets the old one back), and
// returns the simulated minutes since the switch stamp, which becomes the simulation clock.
u32 Switch_Light(u8& lamp);
// The simulated minutes since the switch stamp, which becomes the simulation clock.
u32 Take_Light_Elapsed();
toolbox::OsErr Set_Light_Record(const Light_Record& record);
void Set_Food_Timer(u8 on, u32 next_feeding, u32 interval);
void Set_Food_Timer_Times(u32 next_feeding, u32 interval);
void Stop_Food_Timer();
// Replaces the whole record, trailing word included; not marked changed.
void Set_Aquarium_Record(const Aquarium_Record& record);

// Copy the record into the table with its stock (and a medicine's dose) held to 0..32767;
// return the index.
i16 Set_Food_Record(i16 food, Food_Record record);
void Set_Food_Amount(i16 food, u16 amount);
i16 Set_Drug_Record(i16 drug, Drug_Record record);
void Set_Drug_Amount(i16 drug, u16 amount);

// Left edge, top edge and depth; not marked changed.
void Set_Plant_Position(i16 plant, u16 horizontal, u16 vertical, u16 depth);
void Set_Accessory_Position(i16 accessory, u16 horizontal, u16 vertical, u16 depth);

}  // namespace model
