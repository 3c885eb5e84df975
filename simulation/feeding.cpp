// Fish going for food pieces and leaving them.
#include "simulation/feeding.h"

#include "model/fish_setters.h"
#include "model/food_lists.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/breeding/pair_links.h"

namespace sim {

using model::Fish_Record;
using model::Food_Piece;
using model::kMoverCoupled;
using model::kMoverDead;
using model::kMoverFood;
using model::kMoverPaired;
using model::kNoIndex;
using model::kSceneFish;
using model::Random_Liked_Food_Piece;
using model::Scene_Object;
using model::SceneList;
using model::Set_Fish_Special_State;
using model::Species_Record;
using model::World;
using model::world;

namespace {

constexpr u16 kRestingSpecies = 11000;

bool carries_young(const Fish_Record& fish) {
    return fish.mouth_clutch != kNoIndex || fish.young_count >= 1;
}

// A fish whose species record is missing counts as not resting.
bool resting_special(const Fish_Record& fish) {
    const Species_Record* species = world().species.get(fish.species);
    return species && species->id == kRestingSpecies && fish.special_state != 0;
}

// The object must not hold a piece yet: held_piece is overwritten without lowering the old piece's
// eaters. Each take is balanced by one Leave_Food_Piece.
void take_piece(Scene_Object& object, Food_Piece& piece) {
    object.held_piece = &piece;
    object.need_move = 0;
    object.mover |= kMoverFood;
    object.level_only = 0;
    // Clearing the state also means that resting_special no longer holds for this fish.
    Set_Fish_Special_State(object.index, 0);
    ++piece.eaters;
}

}  // namespace

bool Wants_Food_Piece(const Scene_Object& object) {
    if (object.mover & kMoverFood) return false;
    const Fish_Record* fish = world().fish.get(object.index);
    // Either sign of death is enough, the record's death time or the object's own flag.
    if (fish == nullptr || fish->death_time != 0 || (object.mover & kMoverDead)) return false;
    return fish->condition.eaten < fish->condition.stomach_capacity;
}

// Takes back the arrival counted on the pair's link. Since need_move becomes 0, a second call does
// nothing and the arrival is not taken back twice.
void Interrupt_Pairing(Scene_Object& object) {
    if (object.need_move != 1) return;
    object.need_move = 0;
    Count_Link_Meeting(object.link, -1);
}

void Head_For_Food_Piece(Scene_Object& object, Food_Piece& piece) {
    take_piece(object, piece);
}

// Whether a fish likes the food is not asked here; Fish_At_Food_Piece checks it at the piece and
// sends a fish that doesn't like it to another.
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
        // This has to come before the fish takes the piece, which sets need_move to 0;
        // Interrupt_Pairing would then return early and the link would keep the arrival.
        if (object->mover & kMoverPaired) Interrupt_Pairing(*object);
        Head_For_Food_Piece(*object, *piece);
    }
}

void Leave_Food_Piece(Scene_Object& object) {
    // The check keeps the count from dropping below 0, and an object without a piece can be passed
    // too.
    if (object.held_piece != nullptr && object.held_piece->eaters > 0) --object.held_piece->eaters;
    object.held_piece = nullptr;
    object.mover &= ~kMoverFood;
}

// When nothing suitable is found the object stays unchanged, so a caller can tell from kMoverFood
// whether a new piece was taken, provided the old one was left first.
void Go_To_Random_Food_Piece(Scene_Object& object) {
    World& w = world();
    const Fish_Record* fish = w.fish.get(object.index);
    if (fish == nullptr || carries_young(*fish)) return;
    const i16 found = Random_Liked_Food_Piece(object.index);
    if (found == kNoIndex) return;
    take_piece(object, w.food_pieces[found]);
}

// Fish are matched by the address of the piece, so it must still be at that address when this is
// called. Its eaters count is not changed.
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

}  // namespace sim
