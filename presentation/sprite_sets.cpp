// Loading fish frame sets and move tables, and looking frames up for the swimming.
#include "presentation/sprite_sets.h"
#include "toolbox/result_codes.h"

#include <cstring>

#include "model/world.h"
#include "presentation/picture_lists.h"
#include "presentation/placement.h"
#include "toolbox/bytes.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/draw/sprite.h"
#include "toolbox/host_services.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Dispose_Handle;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::kCodeOutOfMemory;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Report_Progress;
using toolbox::Res_Type;

using sim::FishFrames;

using model::Fish_Record;
using model::kNoIndex;
using model::OffscreenRef;
using model::Species_Record;
using model::SpriteBlock;
using model::world;
using toolbox::Dispose_Offscreen;
using toolbox::Load_Picture_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Packed_Sprite;
using toolbox::Point16;
using toolbox::Remap_Sprite_Rows;

namespace presentation {

namespace {

// Handed to Report_Progress before each set is loaded; a non-zero answer stops the loading and
// becomes its result.
constexpr i16 kProgressSpriteSets = 2;
// Only this stage uses the baby group; group_of sends every other stage to the adult one.
constexpr i16 kYoungStage = 2;
constexpr u32 kFrameHeaderSize = 14;  // rectangle, run count, stream length

// Stands in while no pattern source is installed, so block_of can call through the pointer without
// a null check.
PatternBlocks g_no_pattern_blocks;

struct SpriteSourceState {
    PatternBlocks* pattern_blocks = &g_no_pattern_blocks;
    // While this is set, block_of passes over the pattern slots and takes frames from the species'
    // own block.
    bool types_loading = false;
};

// The state is built on the first call, so the setters work however early they are called.
SpriteSourceState& source_state() {
    static SpriteSourceState state;
    return state;
}

// The walk covers the whole arrays and ignores the counts, so a set whose reading broke off
// halfway is released completely. Each frame is cleared after its handle is disposed of, which
// makes a second call harmless.
void free_streams(Sequence_Set& set) {
    for (Frame_Sequence& sequence : set.sequences) {
        for (Packed_Sprite& frame : sequence.frames) {
            if (frame.stream != nullptr) Dispose_Handle(frame.stream);
            Clear_Sprite_Frame(frame);
        }
        sequence.frame_count = 0;
    }
    set.sequence_count = 0;
}

// Whether the run stream's runs stay inside its `length` bytes (up to `run_count` runs when that
// is positive, else to the end mark or the end of the data).
bool runs_fit(const u8* stream, u32 length, i16 run_count) {
    // `at` never passes `length`, so the unsigned subtractions below cannot wrap. A positive count
    // is followed by that many bytes and a negative one by a single byte: counts 3, -2 and 0 take
    // 2+3, 2+1 and 2 bytes, 10 in all.
    u32 at = 0;
    for (i32 run = 0; run_count <= 0 || run < run_count; ++run) {
        // Running out of data exactly between two runs is accepted only when no run count was
        // promised.
        if (at == length) return run_count <= 0;
        if (length - at < 2) return false;
        const i16 count = bytes::load_i16_le(stream + at);
        at += 2;
        // A zero count ends the stream at once, even if fewer than `run_count` runs were seen.
        if (count == 0) return true;
        const u32 data = count > 0 ? static_cast<u32>(count) : 1;
        if (length - at < data) return false;
        at += data;
    }
    return true;
}

// Loads resource `type` `id`, hands its bytes to `read` and releases it: read's result, or
// `load_error` (the load's own code when that is 0) when the resource cannot be loaded.
template <class Read>
i16 with_resource(Res_Type type, i16 id, i16 load_error, Read read) {
    // The bytes are gone once the resource is released, so `read` must copy whatever it wants to
    // keep.
    Mem_Handle handle = nullptr;
    if (const i16 e = Load_Res_By_Id(&handle, type, id)) return load_error != 0 ? load_error : e;
    const i16 result = read(*handle, Get_Handle_Size(handle));
    Release_Res(handle);
    return result;
}

// A missing resource and a malformed one both give `error`; only running out of memory keeps its
// own code.
i16 load_sequence_set(Res_Type type, i16 id, Sequence_Set& set, i16 error) {
    return with_resource(type, id, error, [&](const u8* data, u32 size) {
        return Read_Sequence_Set(data, size, set, error);
    });
}

// Passing 0 as the load error lets the loader's own code through when the resource is missing, so
// `error` here means a malformed table. The table is zeroed first and holds zeros even if the load
// fails.
i16 load_move_table(Res_Type type, i16 id, Move_Table& table, i16 error) {
    table.fill(0);
    return with_resource(type, id, 0, [&](const u8* data, u32 size) -> i16 {
        return Read_Move_Table(data, size, table) ? 0 : error;
    });
}

// The letter becomes the fourth character of the type, and anything but 'A' counts as 'B': "ELR"
// gives "ELRA" or "ELRB".
Res_Type group_type(char letter, const char* suffix) {
    const char code[5] = {suffix[0], suffix[1], suffix[2], letter == 'A' ? 'A' : 'B', 0};
    return Four_CC(code);
}

// `out` is set only when both the frames and their moves have loaded. On failure the streams are
// freed by hand, because this set is not yet inside a SpriteGroup whose destructor would do it.
i16 load_extra_set(char letter, i16 id, std::unique_ptr<Sequence_Set_With_Moves>& out, i16 error) {
    auto extra = std::make_unique<Sequence_Set_With_Moves>();
    i16 e = load_sequence_set(group_type(letter, "ELR"), id, extra->set, error);
    if (e == 0)
        e = load_move_table(Four_CC(letter == 'A' ? "AMV#" : "BMV#"), id, extra->moves, error);
    if (e == 0)
        out = std::move(extra);
    else
        free_streams(extra->set);
    return e;
}

// The sets take consecutive ids: type 1000 reads frames 1000 to 1003, move tables 1000 and 1001,
// and with extras 1004 and 1005. When a step fails, the sets already read stay in the group for
// its destructor to free.
i16 load_group(char letter, i16 type_id, SpriteGroup& group, bool extra) {
    const Res_Type frames = group_type(letter, "ELR");
    const Res_Type moves = Four_CC(letter == 'A' ? "AMV#" : "BMV#");
    const bool staged = type_id == kGrowthStageSpecies;
    constexpr std::array<i16, 4> kSetErrors{kErrFrameSet1, kErrFrameSet2, kErrFrameSet3,
                                            kErrFrameSet4};
    for (int set = 0; set < 4; ++set) {
        if (const i16 answer = Report_Progress(kProgressSpriteSets)) return answer;
        const i16 id = static_cast<i16>(type_id + set);
        // A staged type skips its frame sets but still loads both move tables. Its four sets stay
        // empty, so look-ups in them give empty sprites.
        if (!staged) {
            if (const i16 e = load_sequence_set(frames, id, group.sets[set], kSetErrors[set]))
                return e;
        }
        // Only the first two sets are reached through a move table; sets 2 and 3 are looked up by
        // frame number directly.
        if (set < 2) {
            if (const i16 e = load_move_table(moves, id, group.moves[set], kSetErrors[set]))
                return e;
        }
    }
    if (!extra || letter != 'A') return 0;
    if (const i16 answer = Report_Progress(kProgressSpriteSets)) return answer;
    if (const i16 e =
            load_extra_set(letter, static_cast<i16>(type_id + 4), group.extra1, kErrFrameSet1))
        return e;
    if (const i16 answer = Report_Progress(kProgressSpriteSets)) return answer;
    return load_extra_set(letter, static_cast<i16>(type_id + 5), group.extra2, kErrFrameSet2);
}

const Species_Record* species_at(i16 species) {
    return world().species.get(species);
}

const Fish_Record* fish_at(i16 fish) {
    return world().fish.get(fish);
}

// The block a fish's frames come from: its pattern slot's, else its species'.
const SpriteBlock* block_of(const Fish_Record& fish) {
    // A pattern slot for which the source has no block falls through to the species, so a fish
    // keeps its ordinary frames then.
    const SpriteSourceState& state = source_state();
    if (fish.sprite_set != kNoIndex && !state.types_loading) {
        if (const SpriteBlock* block = state.pattern_blocks->pattern_block(fish.sprite_set))
            return block;
    }
    const Species_Record* species = species_at(fish.species);
    return species ? &species->sprites : nullptr;
}

// The pointer is borrowed from the block and is null until that group has loaded, so callers must
// test it.
const SpriteGroup* group_of(const SpriteBlock* block, i16 life_stage) {
    if (block == nullptr) return nullptr;
    return (life_stage == kYoungStage ? block->baby : block->adult).get();
}

// This follows both the fish's pattern and its life stage, unlike species_adult_group, which
// ignores the two.
const SpriteGroup* fish_group(i16 fish) {
    const Fish_Record* f = fish_at(fish);
    return f ? group_of(block_of(*f), f->life_stage) : nullptr;
}

// The copy returned shares its stream handle with the set, so a caller must not dispose of it or
// keep it beyond the set. An index out of range gives an empty sprite.
Packed_Sprite frame_of(const Sequence_Set& set, i32 sequence, i32 frame) {
    if (sequence < 0 || sequence >= set.sequence_count || sequence >= kMaxSequences) return {};
    const Frame_Sequence& s = set.sequences[static_cast<size_t>(sequence)];
    if (frame < 0 || frame >= s.frame_count || frame >= kMaxFramesPerSequence) return {};
    return s.frames[static_cast<size_t>(frame)];
}

// The -1 for a step outside the table is turned down by frame_of, so a bad step ends as an empty
// sprite.
i32 move_entry(const Move_Table& table, i32 step) {
    return step >= 0 && step < kMoveTableSize ? table[static_cast<size_t>(step)] : -1;
}

// Headings 2 to 5 use sequence 1; the others, such as 0, 1, 6 and 7, use sequence 0.
i32 move_sequence(i16 heading) {
    return heading >= 2 && heading <= 5 ? 1 : 0;
}

const SpriteGroup* species_adult_group(i16 fish) {
    const Fish_Record* f = fish_at(fish);
    const Species_Record* species = f ? species_at(f->species) : nullptr;
    return species ? species->sprites.adult.get() : nullptr;
}

// The step goes through the extra set's own move table, not one of the group's two.
Packed_Sprite extra_frame(const Sequence_Set_With_Moves* extra, i16 sequence, i16 step) {
    return extra ? frame_of(extra->set, sequence, move_entry(extra->moves, step)) : Packed_Sprite{};
}

// This gives a frame number, not a sprite. A `table` other than 0 or 1, or a species without an
// adult group, gives -1, the same value as a step outside the table.
i16 adult_step_frame(i16 fish, i16 table, i16 step) {
    const SpriteGroup* g = species_adult_group(fish);
    if (g == nullptr || table < 0 || table > 1) return -1;
    return static_cast<i16>(move_entry(g->moves[static_cast<size_t>(table)], step));
}

// The step is first translated by move table 0: if entry 4 holds 2, step 4 shows frame 2 of the
// sequence.
void fish_frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    const SpriteGroup* g = fish_group(fish);
    out = g ? frame_of(g->sets[0], sequence, move_entry(g->moves[0], step)) : Packed_Sprite{};
}

void fish_move_frame(Packed_Sprite& out, i16 fish, i16 heading, i16 frame) {
    const SpriteGroup* g = fish_group(fish);
    out = g ? frame_of(g->sets[3], move_sequence(heading), frame) : Packed_Sprite{};
}

// The count belongs to the same set and sequence that fish_move_frame reads, so valid frames there
// run from 0 to one less than this. It is 0 when nothing is loaded.
i16 fish_move_count(i16 fish, i16 heading) {
    const SpriteGroup* g = fish_group(fish);
    if (g == nullptr) return 0;
    const Sequence_Set& set = g->sets[3];
    const i32 sequence = move_sequence(heading);
    if (sequence >= set.sequence_count) return 0;
    return static_cast<i16>(set.sequences[static_cast<size_t>(sequence)].frame_count);
}

// This takes frame 0 directly, without the move table, and from the species' own block whatever
// pattern a fish may have.
Rect16 species_first_frame(i16 species, i16 life_stage) {
    const Species_Record* s = species_at(species);
    const SpriteGroup* g = s ? group_of(&s->sprites, life_stage) : nullptr;
    return g ? frame_of(g->sets[0], 0, 0).frame : Rect16{};
}

}  // namespace

// The sets hold plain handles that do not free themselves, so the group owns them and releases
// them here, the extras only if they were loaded.
SpriteGroup::~SpriteGroup() {
    for (Sequence_Set& set : sets) free_streams(set);
    if (extra1) free_streams(extra1->set);
    if (extra2) free_streams(extra2->set);
}

// This only forgets the stream handle; a frame that owns one must have it disposed of first, as
// free_streams does.
void Clear_Sprite_Frame(Packed_Sprite& frame) {
    frame = Packed_Sprite{};
}

// The data is a sequence count, then for each sequence a frame count and its frames, each a
// 14-byte header followed by its run stream. Any old content is freed first, and every failure
// leaves `out` empty.
i16 Read_Sequence_Set(const u8* data, u32 size, Sequence_Set& out, i16 error) {
    free_streams(out);
    u32 at = 0;
    auto take_i16 = [&](i16& value) {
        // `at` never exceeds `size`, so the subtraction cannot wrap.
        if (data == nullptr || size - at < 2) return false;
        value = bytes::load_i16_le(data + at);
        at += 2;
        return true;
    };
    i16 sequences = 0;
    if (!take_i16(sequences) || sequences < 0 || sequences > kMaxSequences) return error;
    out.sequence_count = sequences;
    for (i16 s = 0; s < sequences; ++s) {
        Frame_Sequence& sequence = out.sequences[static_cast<size_t>(s)];
        i16 frames = 0;
        if (!take_i16(frames) || frames < 0 || frames > kMaxFramesPerSequence) {
            free_streams(out);
            return error;
        }
        sequence.frame_count = static_cast<u16>(frames);
        for (i16 f = 0; f < frames; ++f) {
            Packed_Sprite& frame = sequence.frames[static_cast<size_t>(f)];
            if (size - at < kFrameHeaderSize) {
                free_streams(out);
                return error;
            }
            // Within the header the rectangle fills bytes 0 to 7, the run count bytes 8 and 9, and
            // the stream length bytes 10 to 13.
            const u8* h = data + at;
            frame.frame = {bytes::load_i16_le(h), bytes::load_i16_le(h + 2),
                           bytes::load_i16_le(h + 4), bytes::load_i16_le(h + 6)};
            frame.run_count = bytes::load_i16_le(h + 8);
            const u32 length = bytes::load_u32_le(h + 10);
            at += kFrameHeaderSize;
            const bool sized =
                frame.frame.bottom >= frame.frame.top && frame.frame.right >= frame.frame.left;
            // The length is held against the remaining bytes before runs_fit reads any of them, so
            // the order of these tests matters. The INT32_MAX limit is there because New_Handle is
            // given a signed size.
            if (!sized || length > size - at || length > INT32_MAX ||
                !runs_fit(data + at, length, frame.run_count)) {
                Clear_Sprite_Frame(frame);
                free_streams(out);
                return error;
            }
            frame.stream = New_Handle(static_cast<i32>(length));
            if (frame.stream == nullptr) {
                free_streams(out);
                return kCodeOutOfMemory;
            }
            frame.stream_size = length;
            // An empty stream still gets a handle, but nothing is copied into it.
            if (length > 0) std::memcpy(*frame.stream, data + at, length);
            at += length;
            // The rows are remapped in the frame's own copy, so this has to follow the copying;
            // the position in the source has already moved on by the stored length.
            Remap_Sprite_Rows(&frame);
        }
    }
    return 0;
}

bool Read_Move_Table(const u8* data, u32 size, Move_Table& out) {
    out.fill(0);
    if (data == nullptr || size < 2) return false;
    // The count is the signed byte at offset 1 and the entries are every second byte from offset
    // 3: a count of 3 reads offsets 3, 5 and 7. A negative count reads none and still succeeds
    // with a table of zeros.
    const i32 count = static_cast<i8>(data[1]);
    const i32 taken = std::min(count, kMoveTableSize);
    for (i32 i = 0; i < taken; ++i) {
        const u32 at = 3 + 2 * static_cast<u32>(i);
        // Data that ends early fails, but the entries read so far stay in the table.
        if (at >= size) return false;
        out[static_cast<size_t>(i)] = static_cast<i8>(data[at]);
    }
    return true;
}

// The block is emptied first and filled only after everything has loaded, so a failure or a
// stopped load leaves it with no picture and no groups, never a mixture.
i16 Load_Fish_Type_Sprites(i16 type_id, SpriteBlock& block, u8 extra) {
    block.leading_picture = nullptr;
    block.baby = nullptr;
    block.adult = nullptr;
    Offscreen_Port* picture = nullptr;
    if (const i16 e = Load_Picture_Offscreen(type_id, Four_CC("EGPC"), &picture, nullptr)) return e;
    // Wrapped before the groups load, so that an early return below also disposes of the picture.
    OffscreenRef picture_ref(picture, &Dispose_Offscreen);
    auto baby = std::make_shared<SpriteGroup>();
    auto adult = std::make_shared<SpriteGroup>();
    if (const i16 e = load_group('B', type_id, *baby, false)) return e;
    if (const i16 e = load_group('A', type_id, *adult, extra != 0)) return e;
    block.leading_picture = std::move(picture_ref);
    block.baby = std::move(baby);
    block.adult = std::move(adult);
    return 0;
}

// Set 1 is paired with move table 1, as set 0 is with table 0 in fish_frame.
void Get_Fish_Frame_Alt2(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    const SpriteGroup* g = fish_group(fish);
    out = g ? frame_of(g->sets[1], sequence, move_entry(g->moves[1], step)) : Packed_Sprite{};
}

// Side 1 picks sequence 0 and any other value sequence 1. The frame number is used as it stands,
// without a move table.
void Get_Fish_Frame_Alt(Packed_Sprite& out, i16 fish, i16 side, i16 frame) {
    const SpriteGroup* g = fish_group(fish);
    out = g ? frame_of(g->sets[2], side == 1 ? 0 : 1, frame) : Packed_Sprite{};
}

// The extras come from the species' adult group whatever the fish's own stage or pattern, and the
// sprite is empty if the type was loaded without them.
void Get_Fish_Extra_Frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    const SpriteGroup* g = species_adult_group(fish);
    out = extra_frame(g ? g->extra1.get() : nullptr, sequence, step);
}

void Get_Fish_Extra_Frame2(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) {
    const SpriteGroup* g = species_adult_group(fish);
    out = extra_frame(g ? g->extra2.get() : nullptr, sequence, step);
}

void Get_Fish_Type_Frame_Size(i16 species, i16& width, i16& height) {
    const Species_Record* s = species_at(species);
    const SpriteGroup* g = s ? s->sprites.adult.get() : nullptr;
    // Step 0 goes through the move table, so the frame measured need not be frame 0. With nothing
    // loaded, width and height both become 0.
    const Packed_Sprite frame =
        g ? frame_of(g->sets[0], 0, move_entry(g->moves[0], 0)) : Packed_Sprite{};
    width = static_cast<i16>(frame.frame.right - frame.frame.left);
    height = static_cast<i16>(frame.frame.bottom - frame.frame.top);
}

OffscreenRef Get_Fish_Type_Picture(i16 fish) {
    const Fish_Record* f = fish_at(fish);
    const Species_Record* s = f ? species_at(f->species) : nullptr;
    return s ? s->sprites.leading_picture : nullptr;
}

FishFrames& Presentation_Fish_Frames() {
    class SpriteSetFrames : public FishFrames {
      public:
        void fish_frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) override {
            // The namespace has to be spelled out in these calls: inside the class the method of
            // the same name hides the free function, and an unqualified call would find the method
            // itself.
            presentation::fish_frame(out, fish, sequence, step);
        }
        Rect16 species_first_frame(i16 species, i16 life_stage) override {
            return presentation::species_first_frame(species, life_stage);
        }
        void fish_move_frame(Packed_Sprite& out, i16 fish, i16 orientation, i16 frame) override {
            presentation::fish_move_frame(out, fish, orientation, frame);
        }
        i16 fish_move_count(i16 fish, i16 orientation) override {
            return presentation::fish_move_count(fish, orientation);
        }
        i16 bottom_limit_for_depth(i16 depth) override {
            return Bottom_Limit_For_Depth_Of_Band(depth);
        }
        Rect16 scale_sprite_rect(Point16 point, const Packed_Sprite& frame, u32 size) override {
            return Scale_Sprite_To_Point(point, frame, size);
        }
        void fish_turn_frame(Packed_Sprite& out, i16 fish, i16 turn_dir, i16 frame) override {
            Get_Fish_Frame_Alt(out, fish, turn_dir, frame);
        }
        void fish_swim_frame(Packed_Sprite& out, i16 fish, i16 heading, i16 step) override {
            Get_Fish_Frame_Alt2(out, fish, heading, step);
        }
        void fish_extra_frame(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) override {
            Get_Fish_Extra_Frame(out, fish, sequence, step);
        }
        void fish_extra_frame2(Packed_Sprite& out, i16 fish, i16 sequence, i16 step) override {
            Get_Fish_Extra_Frame2(out, fish, sequence, step);
        }
        void type_frame_size(i16 species, i16& width, i16& height) override {
            Get_Fish_Type_Frame_Size(species, width, height);
        }
        OffscreenRef food_picture(i16 food) override { return Get_Food_Picture(food); }
        i16 adult_step_frame(i16 fish, i16 table, i16 step) override {
            return presentation::adult_step_frame(fish, table, step);
        }
    };
    // One object without state serves all callers, so the reference returned stays valid until the
    // program's static objects are destroyed.
    static SpriteSetFrames frames;
    return frames;
}

// The source is not owned, so it must stay alive until another one, or null for the default, is
// set.
void Set_Pattern_Blocks(PatternBlocks* blocks) {
    source_state().pattern_blocks = blocks != nullptr ? blocks : &g_no_pattern_blocks;
}

void Set_Sprite_Types_Loading(bool loading) {
    source_state().types_loading = loading;
}

}  // namespace presentation
