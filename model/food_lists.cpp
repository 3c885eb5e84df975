// The food-piece and tablet lists and the fish's choice of a piece.
#include "model/food_lists.h"

#include "model/fish_access.h"
#include "model/world_services.h"
#include "toolbox/random.h"

using toolbox::OsErr;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;

namespace model {

OsErr Add_Food_Piece(const Food_Piece& piece, i16& out_index) {
    return world().food_pieces.append(piece, out_index);
}

OsErr Add_Drug_Tablet(const Drug_Tablet& tablet, i16& out_index) {
    return world().tablets.append(tablet, out_index);
}

void Remove_Food_Piece_At(i16 index) {
    world().food_pieces.remove(index);
}

void Remove_Drug_Tablet_At(i16 index) {
    world().tablets.remove(index);
}

namespace {

void redraw(const Rect16& area) {
    Redraw_Tank_Area(area);
}

// The square around the tablet's centre, in the order top, left, bottom, right: centre v 100, h
// 200 with radius 5 gives 95, 195, 105, 205.
Rect16 ring_rect(const Drug_Tablet& tablet) {
    const Point16 c = tablet.position;
    return Rect16{static_cast<i16>(c.v - tablet.radius), static_cast<i16>(c.h - tablet.radius),
                  static_cast<i16>(c.v + tablet.radius), static_cast<i16>(c.h + tablet.radius)};
}

}  // namespace

void Remove_Food_Piece_Redraw(i16 index) {
    const Food_Piece* piece = world().food_pieces.get(index);
    if (!piece) return;
    // The area is copied before the removal, since the pointer no longer names this piece
    // afterwards. The redraw follows the removal so that the tank is drawn without the piece.
    const Rect16 area = piece->rect;
    Remove_Food_Piece_At(index);
    redraw(area);
}

void Remove_Drug_Tablet_Redraw(i16 index) {
    const Drug_Tablet* tablet = world().tablets.get(index);
    if (!tablet) return;
    // The same order as for a food piece, but the area is worked out from position and radius.
    const Rect16 area = ring_rect(*tablet);
    Remove_Drug_Tablet_At(index);
    redraw(area);
}

bool Food_Piece_Of_Food_Exists(i16 food) {
    const FoodPieceList& pieces = world().food_pieces;
    for (i16 i = 0; i < pieces.count(); ++i) {
        if (pieces[i].food == food) return true;
    }
    return false;
}

bool Drug_Tablet_Of_Drug_Exists(i16 drug) {
    const TabletList& tablets = world().tablets;
    for (i16 i = 0; i < tablets.count(); ++i) {
        if (tablets[i].medicine == drug) return true;
    }
    return false;
}

// Tests each piece's position point, not its drawn rectangle. Where several lie inside, the lowest
// index wins.
i16 Find_Food_Piece_At(const Rect16& rect) {
    const FoodPieceList& pieces = world().food_pieces;
    for (i16 i = 0; i < pieces.count(); ++i) {
        if (point_in_rect(pieces[i].position, rect)) return i;
    }
    return kNoIndex;
}

// The old piece is let go before the search, so a failed grab leaves the fish holding nothing.
// Grabbing the same piece again takes its eaters from 1 to 0 and back to 1.
bool Grab_Food_Piece_At(Scene_Object& fish_object, const Rect16& rect) {
    if (fish_object.held_piece) {
        // The test keeps the count from going below zero.
        if (fish_object.held_piece->eaters > 0) --fish_object.held_piece->eaters;
        fish_object.held_piece = nullptr;
    }
    fish_object.mover &= ~kMoverFood;
    const i16 found = Find_Food_Piece_At(rect);
    if (found < 0) return false;
    Food_Piece& piece = world().food_pieces[found];
    fish_object.held_piece = &piece;
    fish_object.need_move = 0;
    fish_object.mover |= kMoverFood;
    fish_object.level_only = 0;
    // Taking food ends a rest, whether the fish was on its way to it or already resting.
    if (Fish_Record* fish = world().fish.get(fish_object.index)) fish->special_state = 0;
    ++piece.eaters;
    return true;
}

// Tries every piece at most once from a random start, wrapping at the end: with 5 pieces and start
// 3 the order is 3, 4, 0, 1, 2. The fish index must be valid.
i16 Random_Liked_Food_Piece(i16 fish) {
    const World& w = world();
    const i16 count = w.food_pieces.count();
    // The draw from 1 to count is lowered to a zero-based index. An empty list skips the draw, and
    // the loop with its division by count never runs.
    const i16 start = count > 0 ? static_cast<i16>(Ranged_Random(1, count) - 1) : 0;
    const Fish_Condition& condition = w.fish[fish].condition;
    for (i16 n = 0; n < count; ++n) {
        const i16 i = static_cast<i16>((start + n) % count);
        const Food_Piece* piece = w.food_pieces.get(i);
        // A fish with a full stomach rejects every piece. The food's record is looked up before
        // Fish_Likes_Food, which expects an index that is in the table.
        if (piece && piece->amount > 0 && condition.stomach_capacity > condition.eaten &&
            w.foods.get(piece->food) && Fish_Likes_Food(fish, piece->food)) {
            return i;
        }
    }
    return kNoIndex;
}

}  // namespace model
