// Until the feeding stage is built nothing is eaten and nothing decays; hunger waits for it.
#include "simulation/food_seams.h"

i16 Food_Process(u32, i16, Process_Entry&) {
    return 0;
}
void Auto_Feeder_Step(u32) {}
bool Eating_Is_Simulated() {
    return false;
}
i16 Fish_Eat(i16, i16 amount) {
    return amount;
}
void Go_To_Random_Food_Piece(Scene_Object&) {}
i16 Food_Decay_To_Water(i16, const std::array<i16, 6>&) {
    return 0;
}
