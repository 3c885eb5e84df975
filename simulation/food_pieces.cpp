// Dropping food, the automatic feeder and the movement of food pieces.
#include "simulation/food_pieces.h"

#include <algorithm>

#include "model/food_lists.h"
#include "model/item_access.h"
#include "model/process_list.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "simulation/feeding.h"
#include "simulation/fish_looks.h"
#include "simulation/food_decay.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/swim_bounds.h"
#include "toolbox/clock.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/errors.h"
#include "toolbox/notify.h"
#include "toolbox/random.h"

using toolbox::Get_Current_Seconds;
using toolbox::Notify_Host;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;

namespace sim {

using model::Add_Food_Piece;
using model::Find_Process;
using model::Food_Drift_Steps;
using model::Food_Piece;
using model::Food_Record;
using model::Food_Timer_Record;
using model::FoodTable;
using model::Get_Food_Sink_Value;
using model::Init_Food_Piece;
using model::kErrFoodPiecesFull;
using model::kNoIndex;
using model::kPictureListSize;
using model::kProcessFood;
using model::OffscreenRef;
using model::Set_Food_Record;
using model::Set_Food_Timer;
using model::Stop_Food_Timer;
using model::World;
using model::world;
using toolbox::Point16;

namespace {

// Turns food stock into falling pieces and moves each piece until it is eaten or dissolved.
// Dropping runs from Drop_Food or the feeder through each food kind to Split_Food_Portion, which
// lowers the stock as Create_Food_Piece lists the pieces. Move_Food_Piece then picks the step by
// phase: drifting near the top, sinking, and resting on the gravel while shrinking. A piece shrunk
// to nothing hands its amount to the food lying in the tank, where the decay process takes over.
// The step functions return the new rectangle through a parameter and read piece.rect as the last
// one, so the caller has to store it.
constexpr i16 kMaxFoodPieces = 100;
constexpr i16 kAlertFoodPieces = 3009;
constexpr i16 kAlertFoodProcess = 2013;
constexpr i32 kNotifyFoodAdded = 2401;
// Foods with this type code or the next skip the drift and sink from the start.
constexpr i16 kSinkingTypeCode = 3;
// This type code also gives pieces that change pictures, keep their size while sinking and shrink
// more rarely at rest.
constexpr i16 kAnimatedTypeCode = 10;
constexpr i16 kRandomFrameFood = 1400;
constexpr i16 kCycledFrameFood = 1900;

// The sign of a random step: negative when a first roll of 1..2 gives 1.
i16 random_sign() {
    return Ranged_Random(1, 2) == 1 ? -1 : 1;
}

// size_v scales both directions; shrink lowers both sizes together, which keeps them equal.
Rect16 piece_rect(const Food_Piece& piece, Point16 point) {
    return Food_Piece_Rect(point, Food_Picture_Rect(piece.picture), piece.size_v);
}

void shrink(Food_Piece& piece) {
    --piece.size_v;
    --piece.size_h;
}

// Only the height counts: a picture 20 high at 4 percent gives 0.8, truncated to 0, and the piece
// is used up.
bool is_empty(const Rect16& r) {
    return r.top >= r.bottom;
}

// A food no longer in the table gives 0, so its remaining pieces behave as plain, not animated
// ones.
i16 type_code_of(i16 food) {
    const Food_Record* record = world().foods.get(food);
    return record ? record->type_code : 0;
}

}  // namespace

// right and bottom serve as width and height, so the picture must start at 0,0. A 30 x 20 picture
// at 50 percent around v 100, h 200 gives 15 x 10: top 95, left 193, bottom 105, right 208.
Rect16 Food_Piece_Rect(Point16 point, const Rect16& picture, i16 size_percent) {
    const double f = size_percent / 100.0;
    const i16 w = sim::trunc_i16(picture.right * f);
    const i16 h = sim::trunc_i16(picture.bottom * f);
    const i16 top = static_cast<i16>(point.v - h / 2);
    const i16 left = static_cast<i16>(point.h - w / 2);
    return {top, left, static_cast<i16>(top + h), static_cast<i16>(left + w)};
}

Point16 Random_Drop_Point(const Rect16& picture) {
    const Rect16& tank = world().aquarium.tank_rect;
    const i16 width = static_cast<i16>(picture.right - picture.left);
    const i16 left = static_cast<i16>(tank.left + 15 + width);
    const i16 right = static_cast<i16>(tank.right - 15);
    // Half the picture's height below the tank's top, so the full-size piece just touches that
    // edge.
    return {static_cast<i16>(tank.top + (picture.bottom - picture.top) / 2),
            Ranged_Random(left, std::max(left, right))};
}

// The position needs the picture's size and the rectangle needs both, so the picture is chosen
// first.
void Fill_Food_Piece(i16 food, const Food_Record& record, i16 amount, Food_Piece& piece) {
    piece.active = 1;
    piece.eaters = 0;
    piece.food = food;
    piece.amount = amount;
    piece.picture = Food_Picture(food);
    const Rect16 picture = Food_Picture_Rect(piece.picture);
    piece.position = Random_Drop_Point(picture);
    piece.size_v = 100;
    piece.size_h = 100;
    piece.rect = Food_Piece_Rect(piece.position, picture, piece.size_v);
    piece.phase = kFoodDrifting;
    piece.step = 0;
    const i16 middle = Food_Drift_Steps(Get_Food_Sink_Value(food));
    // Each piece gets its own drift time, up to 50 steps either side of the middle, so a portion
    // does not start sinking all at once.
    piece.step_limit = Ranged_Random(static_cast<i16>(middle - 50), static_cast<i16>(middle + 50));
    if (record.type_code == kSinkingTypeCode || record.type_code == kAnimatedTypeCode) {
        piece.phase = kFoodSinking;
        piece.step_limit = 0;
    }
}

i16 Create_Food_Piece(i16 food, const Food_Record& record, i16 amount) {
    Food_Piece piece;
    Init_Food_Piece(piece);
    Fill_Food_Piece(food, record, amount, piece);
    i16 index = kNoIndex;
    if (const i16 status = Add_Food_Piece(piece, index); status != 0) {
        Report_Error(kAlertFoodPieces, status, 3000);
        return status;
    }
    // Called after listing, because the fish are told of the piece by its index in the list.
    Notice_Food(index);
    return 0;
}

i16 Split_Food_Portion(i16 food, Food_Record& record, i16& pieces_made) {
    // A piece size of 0 from data cannot split a portion: the kind drops nothing.
    if (record.piece_size <= 0) return 0;
    // The lowered portion stays in the record: with a stock of 5 a portion of 10 becomes 5.
    record.portion = std::min(record.portion, record.stock);
    // Rounded up so the remainder gets its own piece: a portion of 25 with pieces of 10 makes 10,
    // 10 and 5.
    const i32 pieces =
        record.portion / record.piece_size + (record.portion % record.piece_size != 0 ? 1 : 0);
    // Checked for the whole portion before the first piece is made: 98 listed pieces and 3 new
    // ones are refused together.
    if (pieces + world().food_pieces.count() > kMaxFoodPieces) {
        Report_Error(kAlertFoodPieces, kErrFoodPiecesFull, 3000);
        return kErrFoodPiecesFull;
    }
    i16 remaining = record.portion;
    for (i32 n = 0; n < pieces; ++n) {
        const i16 a = std::min(record.piece_size, remaining);
        if (const i16 r = Create_Food_Piece(food, record, a); r != 0) return r;
        ++pieces_made;
        remaining = static_cast<i16>(remaining - a);
        // Stock goes down only after its piece was made, so a failure midway charges just the
        // pieces that exist.
        record.stock = static_cast<i16>(record.stock - a);
        if (record.stock < 1) {
            record.stock = 0;
            return 0;
        }
    }
    return 0;
}

i16 Drop_Food_Of_Type(i16 food, i16& pieces_made) {
    const Food_Record* found = world().foods.get(food);
    if (found == nullptr || found->portion <= 0 || found->stock <= 0) return 0;
    Food_Record record = *found;
    const i16 r = Split_Food_Portion(food, record, pieces_made);
    // Stored even after a failure, since pieces made before it have already used up stock.
    Set_Food_Record(food, record);
    return r;
}

// The count is reset here and only added to further down, so it covers all food kinds of one drop.
i16 Drop_Food_Counted(i16& pieces_made) {
    pieces_made = 0;
    for (i16 food = 0; food < world().foods.count(); ++food) {
        if (const i16 r = Drop_Food_Of_Type(food, pieces_made); r != 0) return r;
    }
    return 0;
}

i16 Drop_Food() {
    i16 pieces = 0;
    const i16 r = Drop_Food_Counted(pieces);
    return r == 0 && pieces == 0 ? kNothingDropped : r;
}

// Looks at portions, not at stock, so a feeder whose stock has run out still counts as set up and
// keeps its times.
bool Any_Food_Left() {
    const FoodTable& foods = world().foods;
    for (i16 food = 0; food < foods.count(); ++food) {
        if (const Food_Record* f = foods.get(food); f && f->portion > 0) return true;
    }
    return false;
}

void Auto_Feeder_Step(u32 now) {
    World& w = world();
    const Food_Timer_Record timer = w.food_timer;
    if (timer.on != 1 || timer.next_feeding > now || !Any_Food_Left()) return;
    i16 pieces = 0;
    // A failed drop switches the feeder off, so the same alert does not come back on every tick.
    if (Drop_Food_Counted(pieces) != 0) {
        Stop_Food_Timer();
        return;
    }
    // With every stock used up nothing falls: the feeder keeps its rhythm but says nothing.
    if (pieces > 0) Notify_Host(kNotifyFoodAdded);
    const double speed = w.aquarium.speed;
    // Tested before the division below; without an interval or with time standing still there is
    // no next feeding to set.
    if (timer.interval == 0 || speed == 0.0) {
        Stop_Food_Timer();
        return;
    }
    // The interval is in simulated time: 3600 at speed 4 becomes 900 seconds. The minimum of 1
    // keeps the next time moving when the quotient truncates to 0.
    const u32 step = std::max<u32>(1, sim::trunc_u32(timer.interval / speed));
    // Counted from the time that was due, not from now, so late ticks do not shift the rhythm;
    // after a long gap each call makes up one feeding.
    Set_Food_Timer(timer.on, timer.next_feeding + step, timer.interval);
}

// Every step tries to move 1 or 2 pixels both up or down and sideways, never 0, which makes the
// piece tremble near the top.
i16 Food_Piece_Drift(Food_Piece& piece, OffscreenRef& picture, Rect16& rect) {
    picture = piece.picture;
    const i16 sign_v = random_sign();
    const i16 dv = static_cast<i16>(sign_v * Ranged_Random(1, 2));
    const i16 sign_h = random_sign();
    const i16 dh = static_cast<i16>(sign_h * Ranged_Random(1, 2));
    Point16 point{static_cast<i16>(piece.position.v + dv), static_cast<i16>(piece.position.h + dh)};
    rect = piece_rect(piece, point);
    Clamp_Sprite_To_Tank(world().aquarium.tank_rect, rect, point, kFoodPieceDepth);
    piece.position = point;
    // With a limit of 200 the piece drifts for 200 counted steps, and the next one switches it to
    // sinking.
    if (piece.step < piece.step_limit) {
        ++piece.step;
    } else {
        piece.phase = kFoodSinking;
    }
    return 0;
}

i16 Food_Piece_Sink(Food_Piece& piece, OffscreenRef& picture, Rect16& rect) {
    const World& w = world();
    picture = piece.picture;
    const i16 v = Get_Food_Sink_Value(piece.food);
    // For a sink value of 100 the roll is 50 to 150, so the piece falls 1 to 4 pixels in a step.
    const i16 down =
        sim::trunc_i16(Ranged_Random(static_cast<i16>(v - 50), static_cast<i16>(v + 50)) * 0.03);
    const i16 sign = random_sign();
    const i16 dh = static_cast<i16>(sign * Ranged_Random(1, 2));
    const Point16 point{static_cast<i16>(piece.position.v + down),
                        static_cast<i16>(piece.position.h + dh)};
    // 19 of the v + 100 possible rolls shrink the piece, 19 in 200 for a sink value of 100. It
    // shrinks before the new rectangle is made, so the smaller size shows at once.
    if (!is_empty(piece.rect) && type_code_of(piece.food) != kAnimatedTypeCode &&
        Ranged_Random(1, static_cast<i16>(v + 100)) < 20) {
        shrink(piece);
    }
    rect = piece_rect(piece, point);
    switch (Rect_Hit_Tank_Edge(w.aquarium.tank_rect, rect, kFoodPieceDepth)) {
        case kInsideTank:
            piece.position = point;
            break;
        case kHitFloor:
            // On the floor the piece is set to a fixed height whatever its last fall was: bottom
            // 400, gravel 40 and band 10 give 345.
            piece.position = {static_cast<i16>(w.aquarium.tank_rect.bottom -
                                               w.display.gravel.height - w.display.gravel.band - 5),
                              point.h};
            rect = piece_rect(piece, piece.position);
            piece.phase = kFoodResting;
            // The counter starts afresh because Food_Piece_Rest uses it for its waits.
            piece.step = 0;
            break;
        default:
            // At any other edge the move is dropped: the position stays, nothing is drawn this
            // step, and the next step rolls a new one.
            rect = piece.rect;
            picture = nullptr;
            break;
    }
    return 0;
}

i16 Food_Piece_Rest(Food_Piece& piece, OffscreenRef& picture, Rect16& rect, i16 piece_index) {
    picture = piece.picture;
    rect = piece.rect;
    // Shrinking by one percent is spaced out: a sink value of 100 means 10 waiting steps before
    // each attempt.
    if (piece.step < Get_Food_Sink_Value(piece.food) * 0.1) {
        ++piece.step;
        return 0;
    }
    piece.step = 0;
    if (!is_empty(piece.rect)) {
        // Animated food shrinks on only one in five of these attempts, so it lies on the floor
        // longer.
        if (type_code_of(piece.food) != kAnimatedTypeCode || Ranged_Random(1, 5) == 1) {
            shrink(piece);
            rect = piece_rect(piece, piece.position);
        }
        return 0;
    }
    return Dissolve_Food_Piece(piece, piece_index);
}

i16 Dissolve_Food_Piece(Food_Piece& piece, i16) {
    World& w = world();
    if (w.foods.get(piece.food) != nullptr) {
        Add_Food_Lying(piece.food, piece.amount);
        if (Find_Process(kProcessFood, kFoodProcessSubKind, piece.food) == kNoIndex) {
            // The clock is brought up to the present, never back, before the new decay process is
            // added.
            w.aquarium.clock = std::max(w.aquarium.clock, Get_Current_Seconds());
            if (const i16 status = Add_Food_Process(piece.food); status != 0) {
                // The amount now lies in the tank; the piece must not hand it over twice.
                piece.amount = 0;
                // The piece stays listed with amount 0; once no fish heads for it, the next
                // Move_Food_Piece asks for its removal.
                return Report_Error(kAlertFoodProcess, status, 2);
            }
        }
    }
    piece.amount = 0;
    if (piece.eaters > 0) Release_Food_Piece_Eaters(piece);
    return kStepRemoved;
}

i16 Move_Food_Piece(Food_Piece& piece, OffscreenRef& picture, Rect16& rect, i16 piece_index) {
    if (const Food_Record* food = world().foods.get(piece.food);
        food && food->type_code == kAnimatedTypeCode) {
        // Held to the list's size so the index below stays within entries, while the count > 0
        // test guards the modulo.
        const i16 count = std::min<i16>(food->pictures.count, kPictureListSize);
        if (food->id == kRandomFrameFood) {
            piece.picture = Food_Picture(piece.food);
        } else if (food->id == kCycledFrameFood && count > 0) {
            piece.step = static_cast<i16>((piece.step + 1) % count);
            // The piece's index shifts the picture: with 4 pictures and step 1, pieces 0 and 1
            // show entries 1 and 2, so neighbours do not change in unison.
            piece.picture =
                food->pictures.entries[static_cast<size_t>((piece.step + piece_index) % count)]
                    .picture;
        }
    }
    // An empty piece stays as long as fish still count as its eaters; it goes only when both are
    // used up.
    if (piece.eaters < 1 && piece.amount < 1) {
        picture = nullptr;
        return kStepRemoved;
    }
    switch (piece.phase) {
        case kFoodDrifting:
            return Food_Piece_Drift(piece, picture, rect);
        case kFoodSinking:
            return Food_Piece_Sink(piece, picture, rect);
        case kFoodResting:
            return Food_Piece_Rest(piece, picture, rect, piece_index);
        default:
            return 0;
    }
}

}  // namespace sim
