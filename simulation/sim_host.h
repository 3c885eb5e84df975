// What the simulation calls of the engine host and of the data model's setters: progress,
// alerts, events, the language, and the setters that clamp, mark changed and post notices.
// Declared here until the host's and the model's headers provide them.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

// Host services.
i16 Report_Progress(i16 stage);
i16 Report_Simulation_Event(i16 index, i16 code, i16 extra);
i32 Get_Language();
i16 Report_Error(i16 alert, i16 code, i16 flag);

// Water setters: each holds its value to its limit, stores it and gives the value stored.
double Set_Water_O2(double amount);
double Set_Water_CO2(double amount);
double Set_Water_Nitric_Acid(double amount);
double Set_Water_Ammonia(double amount);
double Set_Water_Chlorine(double amount);
double Set_Water_Calcium(double amount);
double Set_Water_Magnesium(double amount);
double Set_Water_Protein(double amount);
double Set_Water_Carbohydrate(double amount);
double Set_Water_Fat(double amount);
double Set_Water_Vitamins(double amount);

// Fish setters.
i16 Set_Fish_Condition(i16 fish, Fish_Condition condition);
i16 Set_Fish_Stomach_Fill(i16 fish, i16 amount);
i16 Set_Fish_Sick_Level(i16 fish, i16 level);
void Set_Fish_Age(i16 fish, u32 minutes);
void Set_Fish_Death_Cause(i16 fish, u16 cause);
void Set_Fish_Death_Time(i16 fish, u32 time);
void Set_Fish_Life_Stage(i16 fish, u16 stage);
void Set_Fish_Size_Percent(i16 fish, u32 packed);
void Set_Fish_Motion(i16 fish, u32 speeds, double acceleration, double deceleration);

// Item setters.
i16 Set_Food_Record(i16 food, Food_Record record);
i16 Set_Drug_Record(i16 drug, Drug_Record record);
void Set_Food_Timer_Times(u32 next_feeding, u32 interval);
void Stop_Food_Timer();
