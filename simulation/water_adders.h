// Plain adders of the tank water: each applies a change through the value's setter and gives the
// change really applied after the setter's limits (0 for a change of 0). No fish is shocked.
#pragma once

double Add_To_Protein(double change);
double Add_To_Carbohydrate(double change);
double Add_To_Fat(double change);
double Add_To_Vitamin(double change);
