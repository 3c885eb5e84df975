// Initial values of species, plant, accessory, food, medicine and sickness records.
#include "model/item_records.h"

namespace model {

void Init_Picture_List(Picture_List& list) {
    list = Picture_List{};
}

void Init_Live_Rate_Row(LiveRateRow& row) {
    row = LiveRateRow{};
}

void Init_Sprite_Tables(SpriteBlock& block) {
    block = SpriteBlock{};
}

void Clear_Eleven_Doubles(ElevenDoubles& values) {
    values.fill(0.0);
}

// Every row, the sprite tables and both water effects start cleared.
void Init_Species_Record(Species_Record& species) {
    species = Species_Record{};
}

void Init_Plant_Type_Record(Plant_Type_Record& type) {
    type = Plant_Type_Record{};
}

void Init_Plant_Record(Plant_Record& plant) {
    plant = Plant_Record{};
}

Accessory_Record Init_Accessory_Record() {
    return Accessory_Record{};
}

void Init_Food_Record(Food_Record& food) {
    food = Food_Record{};
}

void Init_Drug_Record(Drug_Record& drug) {
    drug = Drug_Record{};
}

void Init_Sickness_Slot(Sickness_Slot& slot) {
    slot = Sickness_Slot{};
}

}  // namespace model
