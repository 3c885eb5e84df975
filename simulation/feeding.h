// Fish and food pieces: noticing a new piece, heading for one and leaving it.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Every hungry, free fish heads for the new piece (pairs are interrupted; coupled fish, fish
// carrying young and resting special creatures keep on).
void Notice_Food(i16 piece_index);
// Not heading for a piece, alive and not full.
bool Wants_Food_Piece(const model::Scene_Object& object);
void Interrupt_Pairing(model::Scene_Object& object);
void Head_For_Food_Piece(model::Scene_Object& object, model::Food_Piece& piece);
void Leave_Food_Piece(model::Scene_Object& object);
// A fish not carrying young heads for a random piece it likes, if any.
void Go_To_Random_Food_Piece(model::Scene_Object& object);
// Every fish heading for the piece stops doing so.
void Release_Food_Piece_Eaters(const model::Food_Piece& piece);

}  // namespace sim
