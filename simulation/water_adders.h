// Plain adders of the tank water: each applies a change through the value's setter and gives the
// change really applied after the setter's limits (0 for a change of 0). No fish is shocked.
#pragma once

namespace sim {

double Add_To_Protein(double change);
double Add_To_Carbohydrate(double change);
double Add_To_Fat(double change);
double Add_To_Vitamin(double change);
double Add_To_Calcium(double change);
double Add_To_Magnesium(double change);
// Oxygen held to 10 mg/l and to the saturation of the water's temperature: the size of the
// change really applied (0 when nothing changed).
double Add_To_Oxygen(double change);

}  // namespace sim
