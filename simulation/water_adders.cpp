// Plain adders of the tank water.
#include "simulation/water_adders.h"

#include "model/tank_setters.h"
#include "model/world.h"

namespace {

double add_through(double Water_Record::*field, double (*setter)(double), double change) {
    if (change == 0.0) return 0.0;
    const double old = world().water.*field;
    return setter(old + change) - old;
}

}  // namespace

double Add_To_Protein(double change) {
    return add_through(&Water_Record::protein, Set_Water_Protein, change);
}
double Add_To_Carbohydrate(double change) {
    return add_through(&Water_Record::carbohydrate, Set_Water_Carbohydrate, change);
}
double Add_To_Fat(double change) {
    return add_through(&Water_Record::fat, Set_Water_Fat, change);
}
double Add_To_Vitamin(double change) {
    return add_through(&Water_Record::vitamin, Set_Water_Vitamins, change);
}
