// Getters of the aquarium, water and equipment records.
#include "model/tank_access.h"

using toolbox::Rect16;

namespace model {

// Reads the current world's tank-wide records without changing them. The scalar getters return one
// field, while the record getters copy a whole record into the caller's variable, so edits to that
// copy reach the world only through a setter.
double Get_Sim_Speed() {
    return world().aquarium.speed;
}

u64 Get_Tank_Rect() {
    const Rect16& r = world().aquarium.tank_rect;
    // Each edge passes through u16 before widening, so a negative one cannot spread its sign into
    // the fields above it. Edges 1, 2, 3, 4 give 0x0004000300020001, and a top of -1 fills only
    // the lowest 16 bits.
    return static_cast<u64>(static_cast<u16>(r.top)) |
           static_cast<u64>(static_cast<u16>(r.left)) << 16 |
           static_cast<u64>(static_cast<u16>(r.bottom)) << 32 |
           static_cast<u64>(static_cast<u16>(r.right)) << 48;
}

void Get_Aquarium_Record(Aquarium_Record& out) {
    out = world().aquarium;
}

double Get_Water_Volume() {
    return world().water.volume;
}
double Get_Water_Temperature() {
    return world().water.temperature;
}
double Get_Water_PH() {
    return world().water.ph;
}
double Get_Water_GH() {
    return world().water.gh;
}
// From here to Get_Water_Vitamin the values are amounts in the whole volume. Divide by
// Get_Water_Volume for a concentration, but check it first: a cleared record has volume 0.
double Get_Water_Oxygen() {
    return world().water.oxygen;
}
double Get_Water_Carbon_Dioxide() {
    return world().water.carbon_dioxide;
}
double Get_Water_Nitric_Acid() {
    return world().water.nitric_acid;
}
double Get_Water_Ammonia() {
    return world().water.ammonia;
}
double Get_Water_Chlorine() {
    return world().water.chlorine;
}
double Get_Water_Calcium() {
    return world().water.calcium;
}
double Get_Water_Magnesium() {
    return world().water.magnesium;
}
double Get_Water_Protein() {
    return world().water.protein;
}
double Get_Water_Carbohydrate() {
    return world().water.carbohydrate;
}
double Get_Water_Fat() {
    return world().water.fat;
}
double Get_Water_Vitamin() {
    return world().water.vitamin;
}
void Get_Water_Record(Water_Record& out) {
    out = world().water;
}

void Get_Heater_Record(Heater_Record& out) {
    out = world().heater;
}
void Get_Filter_Record(Filter_Record& out) {
    out = world().filter;
}
void Get_Light_Record(Light_Record& out) {
    out = world().light;
}
void Get_Food_Timer_Record(Food_Timer_Record& out) {
    out = world().food_timer;
}

}  // namespace model
