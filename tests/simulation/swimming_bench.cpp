// One animation step of 256 swimming fish with 100 food pieces in the water (one
// Fish_Behaviour_Tick per fish), against the animation's own visit of the same fish without a
// behaviour (copying what it would draw), measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/food_lists.h"
#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_swimming.h"
#include "tests/common/bench_ratios.h"
#include "tests/simulation/frames_20x40.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/random.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace {

// Times one animation step per fish, with and without the swimming behaviour, and compares the two
// in the same run. Both benchmarks go through run_steps, which builds the same seeded tank, calls
// the given visit for each fish and writes the frame and rectangle back into the scene; only the
// visit differs. The world and the frame source are global, so each run sets them up and clears
// them again before it returns.
constexpr int kFish = 256;
constexpr int kPieces = 100;

struct BenchFrames : simtest::Frames20x40 {
    // Deeper fish get a smaller limit: depth 1 gives 35 and depth 400 gives 35 - 30 = 5.
    i16 bottom_limit_for_depth(i16 depth) override { return static_cast<i16>(35 - depth / 13); }
    Rect16 scale_sprite_rect(Point16 p, const Packed_Sprite& frame, u32) override {
        // Halves are cut to whole pixels, so an odd size loses one: a height of 21 gives 10 on
        // either side of the point.
        const i16 h = frame.frame.bottom, w = frame.frame.right;
        return Rect16{static_cast<i16>(p.v - h / 2), static_cast<i16>(p.h - w / 2),
                      static_cast<i16>(p.v + h / 2), static_cast<i16>(p.h + w / 2)};
    }
};

// A 1920 x 1035 tank of 256 fish, half of them heading for one of 100 food pieces.
void build_tank() {
    Dispose_World();
    Reset_Simulation();
    // Seeded before the first placement, so both benchmarks measure the same tank.
    Set_Random_Seed(7);
    World& w = world();
    w.aquarium.tank_rect = Rect16{0, 0, 1035, 1920};
    w.display.gravel = {40, 30, {}};
    Species_Record s;
    s.id = 600;
    s.speed.angle = 30;
    s.move_percent = 10;
    s.sprites.adult_swim_area = {20, 60, 20};
    s.sprites.adultSwimPerc = 80;
    s.preferred_foods.count = 1;
    s.preferred_foods.codes[0] = 2;
    i16 species = -1;
    Add_Species_Record(s, species);
    Food_Record food;
    food.id = 100;
    food.type_code = 2;
    i16 food_index = -1;
    Add_Food_Record(food, food_index);
    // run_steps starts at scene index 1 and takes every entry from there on as a fish, so entry 0
    // must be this background.
    Scene_Object background;
    background.type = kSceneBackground;
    i16 index = -1;
    Insert_Sprite(background, index);
    for (int i = 0; i < kPieces; ++i) {
        Food_Piece p;
        p.food = food_index;
        p.amount = 1000;
        // Braces fix the order of the two draws, down before across; the seeded layout depends on
        // it.
        p.position = {Ranged_Random(0, 900), Ranged_Random(20, 1900)};
        Add_Food_Piece(p, index);
    }
    for (int i = 0; i < kFish; ++i) {
        Fish_Record f;
        f.species = species;
        f.life_stage = 3;
        f.size_v = f.size_h = 100;
        f.condition = {80, 10, 30, 100, 10, 0, 20, 50, 50, 50, -1, 0, 0};
        f.speed = {2, 12, 0.2, 0.3};
        i16 fish = -1;
        Add_Fish_Record(f, fish);
        Scene_Object o;
        o.active = 1;
        o.type = kSceneFish;
        o.index = fish;
        o.depth = Ranged_Random(1, 400);
        o.point = {Ranged_Random(50, 900), Ranged_Random(50, 1850)};
        o.target = o.point;
        o.rect = {static_cast<i16>(o.point.v - 10), static_cast<i16>(o.point.h - 20),
                  static_cast<i16>(o.point.v + 10), static_cast<i16>(o.point.h + 20)};
        o.mover = kMoverFree;
        if (i % 2 == 0) {
            o.mover |= kMoverFood;
            // 128 fish share 100 pieces: fish 0 and fish 200 both hold piece 0, and pieces 0 to 27
            // have two eaters. The pointer goes into the world's own list, which is why all pieces
            // are added before the first fish.
            o.held_piece = &w.food_pieces[static_cast<i16>(i / 2 % kPieces)];
            ++o.held_piece->eaters;
        }
        Insert_Sprite(o, index);
    }
}

template <class Visit>
void run_steps(benchmark::State& state, Visit visit) {
    BenchFrames frames;
    Set_Fish_Frames(&frames);
    build_tank();
    World& w = world();
    u64 steps = 0;
    for (auto _ : state) {
        for (i16 i = 1; i < w.scene.count(); ++i) {
            Scene_Object& o = w.scene[i];
            Packed_Sprite frame;
            // The visit works on copies that are stored afterwards, as the tank animation does, so
            // the next step continues from this one.
            Rect16 rect = o.rect;
            visit(o, frame, rect, i);
            o.sprite = frame;
            o.rect = rect;
            // Keep the fish hungry and their pieces full, so that every step is a swim.
            w.fish[o.index].condition.eaten = 0;
        }
        steps += kFish;
    }
    // An inverted rate is elapsed time divided by steps, so a lower figure is faster.
    state.counters["ns_per_fish_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Each fish step counts as one byte, which makes the bytes per second read as fish steps per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(steps));
    Dispose_World();
    Reset_Simulation();
    // The frame source is a local of this function, so the global pointer must be dropped before
    // it goes out of scope.
    Set_Fish_Frames(nullptr);
}

void BM_AnimationVisit_NoBehaviour(benchmark::State& state) {
    run_steps(state, [](Scene_Object& o, Packed_Sprite& frame, Rect16& rect, i16) {
        frame = o.sprite;
        rect = o.rect;
        // Without this the compiler could drop the copy and leave the baseline with nothing to
        // measure.
        benchmark::DoNotOptimize(frame);
    });
}

void BM_FishBehaviourTick_256FishAnd100Pieces(benchmark::State& state) {
    run_steps(state, [](Scene_Object& o, Packed_Sprite& frame, Rect16& rect, i16 i) {
        Fish_Behaviour_Tick(o, frame, rect, i);
    });
}

BENCHMARK(BM_AnimationVisit_NoBehaviour);
BENCHMARK(BM_FishBehaviourTick_256FishAnd100Pieces);

}  // namespace

int main(int argc, char** argv) {
    // The tick is named first and its baseline second; renaming a benchmark means changing these
    // strings as well.
    return bench::run_with_ratios(
        argc, argv, {{"BM_FishBehaviourTick_256Fish", "BM_AnimationVisit_NoBehaviour"}});
}
