// Read-only access to the tank-wide records.
#pragma once

#include "model/world.h"

namespace model {

double Get_Sim_Speed();
// The tank rectangle as one value: top, left, bottom, right from the low end, 16 bits each.
u64 Get_Tank_Rect();
void Get_Aquarium_Record(Aquarium_Record& out);

double Get_Water_Volume();
double Get_Water_Temperature();
double Get_Water_PH();
double Get_Water_GH();
double Get_Water_Oxygen();
double Get_Water_Carbon_Dioxide();
double Get_Water_Nitric_Acid();
double Get_Water_Ammonia();
double Get_Water_Chlorine();
double Get_Water_Calcium();
double Get_Water_Magnesium();
double Get_Water_Protein();
double Get_Water_Carbohydrate();
double Get_Water_Fat();
double Get_Water_Vitamin();
void Get_Water_Record(Water_Record& out);

void Get_Heater_Record(Heater_Record& out);
void Get_Filter_Record(Filter_Record& out);
void Get_Light_Record(Light_Record& out);
void Get_Food_Timer_Record(Food_Timer_Record& out);

}  // namespace model
