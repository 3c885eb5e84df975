// Food pieces in the water and dissolving medicine tablets.
#pragma once

#include "model/world.h"

namespace model {

// Append a copy: 0 and its index, 25 (pieces) or 79 (tablets) when full, 18 out of memory.
toolbox::OsErr Add_Food_Piece(const Food_Piece& piece, i16& out_index);
toolbox::OsErr Add_Drug_Tablet(const Drug_Tablet& tablet, i16& out_index);
// Free the entry and close the gap; an index outside the list does nothing.
void Remove_Food_Piece_At(i16 index);
void Remove_Drug_Tablet_At(i16 index);
// For a present entry: remove it and rebuild the tank picture where it was drawn (a tablet's
// ring square of its radius around its position).
void Remove_Food_Piece_Redraw(i16 index);
void Remove_Drug_Tablet_Redraw(i16 index);
bool Food_Piece_Of_Food_Exists(i16 food);
bool Drug_Tablet_Of_Drug_Exists(i16 drug);
// The first piece whose position lies in the rectangle, or -1.
i16 Find_Food_Piece_At(const toolbox::Rect16& rect);
// The fish leaves the piece it headed for and heads for the first piece in the rectangle;
// false when there is none.
bool Grab_Food_Piece_At(Scene_Object& fish_object, const toolbox::Rect16& rect);
// From a random start, wrapping, the first piece with food left that the fish likes while the
// fish is not full; -1 when none.
i16 Random_Liked_Food_Piece(i16 fish);

}  // namespace model
