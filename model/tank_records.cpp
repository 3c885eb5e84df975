// Initial values of the tank-wide records.
#include "model/tank_records.h"

using toolbox::Rect16;

namespace model {

// Returns each tank-wide record to its struct defaults by assigning a fresh one; fields that must
// outlast the reset are saved before the assignment and put back after it.
void Init_Aquarium_Record(Aquarium_Record& record) {
    const u16 trailing = record.trailing_word;
    record = Aquarium_Record{};
    record.trailing_word = trailing;
}

void Clear_Water_Record(Water_Record& record) {
    const u16 trailing = record.trailing_word;
    record = Water_Record{};
    record.trailing_word = trailing;
}

void Init_Heater_Record(Heater_Record& record) {
    // Saved first because the assignment below overwrites every field.
    const Rect16 picture_rect = record.picture_rect;
    record = Heater_Record{};
    record.picture_rect = picture_rect;
}

void Init_Filter_Record(Filter_Record& record) {
    const Rect16 picture_rect = record.picture_rect;
    record = Filter_Record{};
    record.picture_rect = picture_rect;
}

void Init_Light_Record(Light_Record& record) {
    // Nothing is carried over, so the `changed` flag also returns to 0.
    record = Light_Record{};
}

void Init_Food_Timer_Record(Food_Timer_Record& record) {
    record = Food_Timer_Record{};
}

}  // namespace model
