// Fish and food pieces: noticing a new piece, heading for one, eating at it, digestion into
// the stomach and the waste of what was eaten.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

// Every hungry, free fish heads for the new piece (pairs are interrupted; coupled fish, fish
// carrying young and resting special creatures keep on).
void Notice_Food(i16 piece_index);
// Not heading for a piece, alive and not full.
bool Wants_Food_Piece(const Scene_Object& object);
void Interrupt_Pairing(Scene_Object& object);
void Head_For_Food_Piece(Scene_Object& object, Food_Piece& piece);
// The fish's next move once it reached its target: by its mover flags, a new choice, eating
// at its piece or a meeting of its link.
void Fish_Behaviour_At_Target(Scene_Object& object, Packed_Sprite& frame, Rect16& rect);
// Eats from the piece when it likes the food, else looks for another; then pauses there.
void Fish_At_Food_Piece(Scene_Object& object, Packed_Sprite& frame, Rect16& rect);
void Fish_Eat_Food_Piece(Scene_Object& object);
// The fish takes what fits in its stomach from `available`: the taken amount becomes waste
// and a little health. Returns what is left.
i16 Fish_Eat(i16 fish, i16 available);
void Leave_Food_Piece(Scene_Object& object);
// A fish not carrying young heads for a random piece it likes, if any.
void Go_To_Random_Food_Piece(Scene_Object& object);
// Every fish heading for the piece stops doing so.
void Release_Food_Piece_Eaters(const Food_Piece& piece);
