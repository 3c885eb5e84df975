// Fish sprite sets: the run-length frame sets and move tables of a fish type, loaded from its
// resources, and the frame look-ups the swimming uses.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "model/item_records.h"
#include "simulation/fish_looks.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

constexpr int kMaxSequences = 8;
constexpr int kMaxFramesPerSequence = 10;
constexpr int kMoveTableSize = 64;

// Loading errors, by frame set: sets 1, 2, 3, 4 (the extra sets reuse 13 and 14).
constexpr i16 kErrFrameSet1 = 13;
constexpr i16 kErrFrameSet2 = 14;
constexpr i16 kErrFrameSet3 = 15;
constexpr i16 kErrFrameSet4 = 46;

// The fish type whose frames come from its growth-stage files: only its move tables are read.
constexpr i16 kGrowthStageSpecies = 3400;

struct Frame_Sequence {
    u16 frame_count = 0;
    std::array<toolbox::Packed_Sprite, kMaxFramesPerSequence> frames{};
};

struct Sequence_Set {
    i16 sequence_count = 0;
    std::array<Frame_Sequence, kMaxSequences> sequences{};
};

using Move_Table = std::array<i16, kMoveTableSize>;

struct Sequence_Set_With_Moves {
    Sequence_Set set;
    Move_Table moves{};
};

// One group of frame sets (young or adult). It owns the run streams of every frame it holds and
// frees them when it goes; scene objects only copy frame records.
struct SpriteGroup {
    std::array<Sequence_Set, 4> sets{};
    std::array<Move_Table, 2> moves{};  // of sets 1 and 2
    std::unique_ptr<Sequence_Set_With_Moves> extra1;
    std::unique_ptr<Sequence_Set_With_Moves> extra2;

    SpriteGroup() = default;
    SpriteGroup(const SpriteGroup&) = delete;
    SpriteGroup& operator=(const SpriteGroup&) = delete;
    ~SpriteGroup();
};

// Loads the type's 'EGPC' picture and both groups ('ELRB' young, 'ELRA' adult frame sets from
// id + 0..3, 'BMV#'/'AMV#' move tables for sets 1 and 2; with `extra` the adult group's extra
// sets from id + 4 and + 5). 0, or the first failure: 13, 14, 15, 46 (a frame set that cannot be
// loaded or does not fit: more than 8 sequences, more than 10 frames, data past its end), 3 or
// 24 (a move table), 18 (no memory), the progress report's non-zero answer. A failed load frees
// what it made and leaves the block without picture and groups.
i16 Load_Fish_Type_Sprites(i16 type_id, model::SpriteBlock& block, u8 extra);

// The frame record of a frame set resource's bytes (the parser the loader uses): 0 or `error`.
i16 Read_Sequence_Set(const u8* data, u32 size, Sequence_Set& out, i16 error);
// A move table resource's bytes: at most 64 entries, the rest 0; false when its count names
// entries past its end.
bool Read_Move_Table(const u8* data, u32 size, Move_Table& out);

void Clear_Sprite_Frame(toolbox::Packed_Sprite& frame);

// Frame accessors: a copy of one frame record of the fish's block (see sprite_sets.cpp); an
// empty record when the set has no such frame. Get_Fish_Frame, Get_Fish_Move_Frame,
// Get_Fish_Move_Count and Get_Species_First_Frame are reached through the simulation's
// fish_looks.h once Presentation_Fish_Frames() is installed.
void Get_Fish_Frame_Alt2(toolbox::Packed_Sprite& out, i16 fish, i16 sequence, i16 step);
void Get_Fish_Frame_Alt(toolbox::Packed_Sprite& out, i16 fish, i16 side, i16 frame);
void Get_Fish_Extra_Frame(toolbox::Packed_Sprite& out, i16 fish, i16 sequence, i16 step);
void Get_Fish_Extra_Frame2(toolbox::Packed_Sprite& out, i16 fish, i16 sequence, i16 step);
// The adult set-1 frame at move step 0 of the species, sized (0 x 0 without one).
void Get_Fish_Type_Frame_Size(i16 species, i16& width, i16& height);
// The species' 'EGPC' picture of the fish.
model::OffscreenRef Get_Fish_Type_Picture(i16 fish);

// The frames the simulation asks for, to install with Set_Fish_Frames: the sprite sets' frames,
// the first frame of a species (frame 0 of set 1, sequence 0), and the sprite geometry by depth.
sim::FishFrames& Presentation_Fish_Frames();

// Where a patterned fish's frames come from: the block of its pattern slot, installed by the
// colour genetics at registration (the quiet default knows no block: every fish draws from its
// species' block). While fish types and eggs are loading, every fish draws from its species'
// block.
class PatternBlocks {
  public:
    virtual ~PatternBlocks() = default;
    // The block of the pattern slot, or null.
    virtual const model::SpriteBlock* pattern_block(i16 /*slot*/) { return nullptr; }
};
// Installs the blocks (nullptr: the quiet default); they outlive their installation.
void Set_Pattern_Blocks(PatternBlocks* blocks);
void Set_Sprite_Types_Loading(bool loading);

}  // namespace presentation
