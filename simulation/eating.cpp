// Fish eating at their food pieces.
#include "simulation/eating.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/world.h"
#include "simulation/feeding.h"
#include "simulation/fish_damage.h"
#include "simulation/food_decay.h"
#include "simulation/swim_moves.h"
#include "toolbox/random.h"

namespace sim {

using model::Fish_Condition;
using model::Fish_Likes_Food;
using model::Food_Piece;
using model::kMoverFood;
using model::Scene_Object;
using model::Set_Fish_Stomach_Fill;
using model::world;
using toolbox::Packed_Sprite;
using toolbox::Ranged_Random;
using toolbox::Rect16;

// The stomach's free room splits the offer into a taken part and a returned rest. With capacity 50
// and 30 eaten, the room is 20: an offer of 35 leaves the fill at 50 and returns 15, an offer of 8
// leaves it at 38 and returns 0.
i16 Fish_Eat(i16 fish, i16 available) {
    const Fish_Condition& condition = world().fish[fish].condition;
    const i16 capacity = condition.stomach_capacity;
    const i16 room = static_cast<i16>(std::max(0, capacity - condition.eaten));
    i16 taken = 0, eaten = condition.eaten, leftover = 0;
    if (available >= room) {
        taken = room;
        // A fill already above the capacity is kept, not cut down; the room is 0 then and the
        // whole offer comes back.
        eaten = std::max(capacity, condition.eaten);
        leftover = static_cast<i16>(available - room);
    } else {
        taken = std::max<i16>(available, 0);
        eaten = static_cast<i16>(condition.eaten + taken);
    }
    Queue_Waste(taken);
    Set_Fish_Stomach_Fill(fish, eaten);
    // A fish without a stomach gains nothing from food (and never divides by its size).
    if (capacity > 0) Improve_Fish_Health(fish, taken * 30.0 / capacity);
    return leftover;
}

void Fish_Eat_Food_Piece(Scene_Object& object) {
    Food_Piece* piece = object.held_piece;
    if (piece != nullptr) piece->amount = Fish_Eat(object.index, piece->amount);
    // The old piece must be left before another is sought, because taking one overwrites
    // held_piece and the old piece's eaters count would stay one too high.
    Leave_Food_Piece(object);
    const Fish_Condition& condition = world().fish[object.index].condition;
    if (condition.eaten < condition.stomach_capacity) Go_To_Random_Food_Piece(object);
}

void Fish_At_Food_Piece(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    const Food_Piece* piece = object.held_piece;
    if (piece != nullptr && Fish_Likes_Food(object.index, piece->food)) {
        Fish_Eat_Food_Piece(object);
        // The flag was cleared on leaving the piece, so it is set here only if the fish was still
        // hungry and found another piece.
        if (!(object.mover & kMoverFood)) {
            object.need_move = 0;
        } else {
            // A draw of 1 to 9 gives 1, 10 or more gives 0.
            object.need_move = Ranged_Random(1, 100) >= 10 ? 0 : 1;
        }
    } else {
        Leave_Food_Piece(object);
        Go_To_Random_Food_Piece(object);
        object.need_move = 0;
    }
    Begin_Pause(object, frame, rect);
}

}  // namespace sim
