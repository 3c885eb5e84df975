// Initial values of list entries.
#include "model/list_records.h"

namespace model {

// Returns list entries to their defaults by assigning a fresh value, which also drops any shared
// references they held.
void Clear_Process_Entry(Process_Entry& entry) {
    entry = Process_Entry{};
}

void Init_Scene_Object(Scene_Object& object) {
    object = Scene_Object{};
}

void Init_Food_Piece(Food_Piece& piece) {
    piece = Food_Piece{};
}

void Init_Drug_Tablet(Drug_Tablet& tablet) {
    tablet = Drug_Tablet{};
}

}  // namespace model
