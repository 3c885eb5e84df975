// Food pieces: dropping a portion of every food kind as pieces at the top of the tank, the
// automatic feeder, and the drift, sinking, rest and shrinking of one piece per animation step.
#pragma once

#include "model/item_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

constexpr i16 kFoodDrifting = 0;
constexpr i16 kFoodSinking = 1;
constexpr i16 kFoodResting = 2;
// Food pieces keep this depth for the tank's floor line.
constexpr i16 kFoodPieceDepth = 20;

// The result of Drop_Food when no kind had a portion and stock left: nothing fell.
constexpr i16 kNothingDropped = -1;

// Drops one portion of every food kind in table order: 0 when pieces fell, kNothingDropped when
// none did, or the first failure (the kinds after it are not tried).
i16 Drop_Food();
// The same, counting the pieces made, with 0 also when none fell.
i16 Drop_Food_Counted(i16& pieces_made);
// 0 when the kind has no portion or no stock; else Split_Food_Portion's result, with the changed
// record written back.
i16 Drop_Food_Of_Type(i16 food, i16& pieces_made);
// The portion (lowered to the stock) as pieces of at most the amount per piece: 0, 25 when the
// tank would hold more than 100 pieces (alert 3009, nothing dropped) or Create_Food_Piece's
// failure (the pieces made stay). A kind whose amount per piece is not above 0 drops nothing.
i16 Split_Food_Portion(i16 food, model::Food_Record& record, i16& pieces_made);
// Makes and lists one piece of `amount`, and the hungry fish notice it: 0, or 25/18 after
// alert 3009.
i16 Create_Food_Piece(i16 food, const model::Food_Record& record, i16 amount);
void Fill_Food_Piece(i16 food, const model::Food_Record& record, i16 amount,
                     model::Food_Piece& piece);
// A random column 15 pixels inside the glass, at the top of the tank.
toolbox::Point16 Random_Drop_Point(const toolbox::Rect16& picture);
// The picture's size scaled by the first size percent, centred on the point.
toolbox::Rect16 Food_Piece_Rect(toolbox::Point16 point, const toolbox::Rect16& picture,
                                i16 size_percent);

// The simulation tick's feeder step: when the feeder is on, due and some kind has a portion,
// drops food, notifies 2401 when pieces were made, and sets the next time one interval of
// simulated time later (off after a failure, an interval of 0 or speed 0).
void Auto_Feeder_Step(u32 now);
bool Any_Food_Left();

// One animation step of a piece: `picture` is what to draw (null: nothing this step), `rect`
// where. -2 asks the caller to remove the piece (used up, or dissolved into the food's decay), 0
// otherwise, or the answer to alert 2013 when the food's decay process cannot be added.
i16 Move_Food_Piece(model::Food_Piece& piece, model::OffscreenRef& picture, toolbox::Rect16& rect,
                    i16 piece_index);
i16 Food_Piece_Drift(model::Food_Piece& piece, model::OffscreenRef& picture, toolbox::Rect16& rect);
i16 Food_Piece_Sink(model::Food_Piece& piece, model::OffscreenRef& picture, toolbox::Rect16& rect);
i16 Food_Piece_Rest(model::Food_Piece& piece, model::OffscreenRef& picture, toolbox::Rect16& rect,
                    i16 piece_index);
// Hands the piece's amount to the food lying in the tank (its decay process made when missing)
// and frees the fish heading for it: -2, or the answer to alert 2013.
i16 Dissolve_Food_Piece(model::Food_Piece& piece, i16 piece_index);

}  // namespace sim
