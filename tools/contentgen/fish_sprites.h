// The sprites of a species drawn from its fish recipe: for the young and the adult group the four
// frame sets (idle by turn, swimming by heading, the two turns, the dead float) and the move
// tables of the first two, and the side views for the lists.
#pragma once

#include <array>
#include <vector>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/fish_model.h"
#include "tools/contentgen/picture_codec.h"

namespace contentgen {

constexpr int kIdleFrames = 6;
constexpr int kSwimFrames = 8;
constexpr int kTurnFrames = 8;
constexpr int kFloatFrames = 2;

struct FishGroup {
    std::array<std::vector<Sequence>, 4> sets;
    std::array<std::vector<int>, 2> move_cycles;  // move tables of sets 1 and 2, as cycles
    Indexed side_view;                            // the list picture
};

struct FishSprites {
    FishGroup young;
    FishGroup adult;
};

// The sprites of a recipe at the adult frame size `width` x `height`; `swim_angle` (degrees) tilts
// the climbing and diving headings. Left-facing frames mirror the right-facing ones.
const FishSprites& fish_sprites(const Json& recipe, int width, int height, int swim_angle);

// A recipe's sprites to draw ahead of their use, with what fish_sprites takes.
struct SpriteJob {
    Json recipe;
    int width, height, swim_angle;
};
// The sprites of every species that has a recipe and a frame size.
std::vector<SpriteJob> species_sprite_jobs(const Content& content);
// The pixels of a job's frames: what drawing them costs.
std::size_t sprite_cost(const SpriteJob& job);
// Draws a job's sprites, so that later calls of fish_sprites find them drawn. A recipe that cannot
// be drawn is left to those calls to report.
void draw_sprites(const SpriteJob& job);
// Draws the sprites of every species that has a recipe, several species at a time.
void draw_all_fish_sprites(const Content& content);

// A side view of a model filling a width x height picture (list pictures of illnesses).
Indexed fish_portrait(FishModel model, int width, int height);

// The turns of set 1, the sequences of set 2 by heading and of set 4 by side, that show the
// mirror image of another: {sequence, its mirror}.
struct MirrorPair {
    int set, sequence, mirror_of;
};
const std::vector<MirrorPair>& mirrored_sequences();

}  // namespace contentgen
