// Fish going for food pieces and eating.
#include "simulation/feeding.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/food_lists.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/fish_health.h"
#include "simulation/fish_swimming.h"
#include "simulation/food_decay.h"
#include "toolbox/random.h"

namespace {

constexpr u16 kRestingSpecies = 11000;

bool carries_young(const Fish_Record& fish) {
    return fish.mouth_clutch != kNoIndex || fish.young_count >= 1;
}

bool resting_special(const Fish_Record& fish) {
    const Species_Record* species = world().species.get(fish.species);
    return species && species->id == kRestingSpecies && fish.special_state != 0;
}

void take_piece(Scene_Object& object, Food_Piece& piece) {
    object.held_piece = &piece;
    object.need_move = 0;
    object.mover |= kMoverFood;
    object.level_only = 0;
    Set_Fish_Special_State(object.index, 0);
    ++piece.eaters;
}

}  // namespace

bool Wants_Food_Piece(const Scene_Object& object) {
    if (object.mover & kMoverFood) return false;
    const Fish_Record* fish = world().fish.get(object.index);
    if (fish == nullptr || fish->death_time != 0 || (object.mover & kMoverDead)) return false;
    return fish->condition.eaten < fish->condition.stomach_capacity;
}

void Interrupt_Pairing(Scene_Object& object) {
    if (object.need_move != 1) return;
    object.need_move = 0;
    Count_Link_Meeting(object.link, -1);
}

void Head_For_Food_Piece(Scene_Object& object, Food_Piece& piece) {
    take_piece(object, piece);
}

void Notice_Food(i16 piece_index) {
    World& w = world();
    Food_Piece* piece = w.food_pieces.get(piece_index);
    if (piece == nullptr) return;
    for (i16 i = 0; i < w.scene.count(); ++i) {
        Scene_Object* object = w.scene.get(i);
        if (object == nullptr || object->type != kSceneFish) continue;
        const Fish_Record* fish = w.fish.get(object->index);
        if (fish == nullptr || resting_special(*fish) || carries_young(*fish)) continue;
        if (!Wants_Food_Piece(*object) || (object->mover & kMoverCoupled)) continue;
        if (object->mover & kMoverPaired) Interrupt_Pairing(*object);
        Head_For_Food_Piece(*object, *piece);
    }
}

void Leave_Food_Piece(Scene_Object& object) {
    if (object.held_piece != nullptr && object.held_piece->eaters > 0) --object.held_piece->eaters;
    object.held_piece = nullptr;
    object.mover &= ~kMoverFood;
}

void Go_To_Random_Food_Piece(Scene_Object& object) {
    World& w = world();
    const Fish_Record* fish = w.fish.get(object.index);
    if (fish == nullptr || carries_young(*fish)) return;
    const i16 found = Random_Liked_Food_Piece(object.index);
    if (found == kNoIndex) return;
    take_piece(object, w.food_pieces[found]);
}

void Release_Food_Piece_Eaters(const Food_Piece& piece) {
    SceneList& scene = world().scene;
    for (i16 i = 1; i < scene.count(); ++i) {
        Scene_Object* object = scene.get(i);
        if (object == nullptr || object->type != kSceneFish || object->held_piece != &piece)
            continue;
        object->mover &= ~kMoverFood;
        object->held_piece = nullptr;
    }
}

i16 Fish_Eat(i16 fish, i16 available) {
    const Fish_Condition& condition = world().fish[fish].condition;
    const i16 capacity = condition.stomach_capacity;
    const i16 room = static_cast<i16>(std::max(0, capacity - condition.eaten));
    i16 taken = 0, eaten = condition.eaten, leftover = 0;
    if (available >= room) {
        taken = room;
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
    Leave_Food_Piece(object);
    const Fish_Condition& condition = world().fish[object.index].condition;
    if (condition.eaten < condition.stomach_capacity) Go_To_Random_Food_Piece(object);
}

void Fish_At_Food_Piece(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    const Food_Piece* piece = object.held_piece;
    if (piece != nullptr && Fish_Likes_Food(object.index, piece->food)) {
        Fish_Eat_Food_Piece(object);
        if (!(object.mover & kMoverFood)) {
            object.need_move = 0;
        } else {
            object.need_move = Ranged_Random(1, 100) >= 10 ? 0 : 1;
        }
    } else {
        Leave_Food_Piece(object);
        Go_To_Random_Food_Piece(object);
        object.need_move = 0;
    }
    Begin_Pause(object, frame, rect);
}

void Fish_Behaviour_At_Target(Scene_Object& object, Packed_Sprite& frame, Rect16& rect) {
    if (object.mover == kMoverFree) {
        Choose_Wander_Or_Act(object, frame, rect);
    } else if (object.mover & kMoverFood) {
        Fish_At_Food_Piece(object, frame, rect);
    } else if (object.mover & (kMoverPaired | kMoverCoupled)) {
        Count_Link_Meeting(object.link, 1);
        Next_Move_Linked(object, frame, rect);
    } else {
        Choose_Wander_Or_Act(object, frame, rect);
    }
}
