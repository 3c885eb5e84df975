// The water setters whose limits come from the water chemistry: temperature (with the oxygen
// cap), oxygen, carbon dioxide, hardness, calcium and magnesium. Each holds its value, stores it
// into the tank's water, rederives what depends on it through the setters of those values (whose
// notices go first), then posts its own change notice and gives the value stored.
#pragma once

namespace sim {

double Set_Water_Temperature(double temperature);  // no limit; oxygen capped; 601, 602
double Set_Water_O2(double amount);                // 0..saturation x volume; 605
double Set_Water_CO2(double amount);               // 0..100 x volume, then pH; 606
double Set_Water_GH(double gh);                    // 0.1..20, then pH; 604
double Set_Water_Calcium(double amount);           // 0..300 x volume, then gH; 611
double Set_Water_Magnesium(double amount);         // 0..300 x volume, then gH; 610
// Lowers oxygen to the saturation of `temperature` when it holds more.
void Cap_Water_O2(double temperature);

}  // namespace sim
