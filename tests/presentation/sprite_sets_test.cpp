// Fish sprite sets: loading from a fixture, the frame look-ups, and every refusal.
#include "presentation/sprite_sets.h"

#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/engine_palette.h"

using namespace sim;

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

// Generates small sprite families, writes them to resource files, loads them into sprite blocks
// and asks the look-ups for frames. Set, sequence and frame number are coded into a frame's width
// and height, so the returned rectangle alone tells which frame was chosen. A file must be open
// before a block is loaded from it, and a species must be added before its fish. The refusal cases
// spoil one resource at a time and compare the live pool blocks to show that nothing stays
// allocated. This number is the first id of the usual family; set n is stored at that id plus n.
constexpr i16 kType = 600;

// A complete fixture family: set n of group A has frames of width 10 * (n + 1) + sequence and
// height 4 + frame; group B the same halved. Move tables cycle 0 1 2.
struct Family {
    std::vector<rez::Entry> entries;

    // Only the width is halved for the young group; the height stays 4 + frame in both. The
    // halving drops the remainder, so width 17 becomes 8.
    static std::vector<std::vector<FrameSpec>> sequences(int set, int count, bool young) {
        std::vector<std::vector<FrameSpec>> out;
        for (int s = 0; s < count; ++s) {
            std::vector<FrameSpec> frames;
            for (int f = 0; f < 3; ++f) {
                // With at most nine sequences the tens give the set and the units the sequence: 17
                // is set 0, sequence 7, and 41 is set 3, sequence 1.
                const i16 w = static_cast<i16>(10 * (set + 1) + s);
                const i16 h = static_cast<i16>(4 + f);
                frames.push_back({static_cast<i16>(young ? w / 2 : w), h, static_cast<u8>(s + 1)});
            }
            out.push_back(frames);
        }
        return out;
    }

    // `extra` adds sets 4 and 5 to group A only. Sets 0 and 1 get eight sequences and the others
    // two.
    explicit Family(i16 id = kType, bool extra = false) {
        entries.push_back(entry("EGPC", id, picture_bytes(6, 4, [](int, int) { return 80; })));
        for (char letter : {'A', 'B'}) {
            // Four letters and a closing zero, because `entry` takes an array of exactly five
            // characters.
            const char frames[5] = {'E', 'L', 'R', letter, 0};
            const char moves[5] = {letter, 'M', 'V', '#', 0};
            const int sets = extra && letter == 'A' ? 6 : 4;
            for (int set = 0; set < sets; ++set) {
                entries.push_back(
                    entry(frames, id + set,
                          frame_set_bytes(sequences(set, set < 2 ? 8 : 2, letter == 'B'))));
                // Sets 2 and 3 have no move table, so their step is the frame number itself. The
                // tables written here run 2, 1, 0: step 0 shows frame 2 and step 2 shows frame 0,
                // so a look-up that skipped the table would return the wrong height.
                if (set < 2 || set >= 4)
                    entries.push_back(entry(moves, id + set, move_table_bytes(3, {2, 1, 0})));
            }
        }
    }
    // A type and id occur together once in a family, so at most one entry takes the moved data.
    // With no match nothing changes.
    void replace(const char (&type)[5], i32 id, Bytes data) {
        for (rez::Entry& e : entries)
            if (e.type == Four_CC(type) && e.id == id) e.data = std::move(data);
    }
    void remove(const char (&type)[5], i32 id) {
        std::erase_if(entries,
                      [&](const rez::Entry& e) { return e.type == Four_CC(type) && e.id == id; });
    }
};

class SpriteSets : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        Set_Fish_Frames(&Presentation_Fish_Frames());
    }
    void TearDown() override {
        Set_Fish_Frames(nullptr);
        PresentationTest::TearDown();
    }
    // A species of `id` with its block loaded, and a fish of it: the fish's index.
    i16 fish_of_loaded_species(i16 id, i16 life_stage) {
        Species_Record species;
        species.id = static_cast<u16>(id);
        // Reads from the resource file opened beforehand. Each call loads a block for a new
        // species, so two fish made from the same id do not share one.
        EXPECT_EQ(Load_Fish_Type_Sprites(id, species.sprites, 0), 0);
        i16 s = -1;
        EXPECT_EQ(Add_Species_Record(species, s), 0);
        Fish_Record fish;
        fish.species = s;
        fish.life_stage = life_stage;
        i16 f = -1;
        EXPECT_EQ(Add_Fish_Record(fish, f), 0);
        return f;
    }
    // Height comes first, as in the getters' expected rectangles, whose top and left are 0.
    static Rect16 size(i16 h, i16 w) { return {0, 0, h, w}; }
};

TEST_F(SpriteSets, LoadedFrames_FollowMoveTablesSequencesAndLifeStages) {
    open_file(Family().entries);
    const i16 adult = fish_of_loaded_species(kType, 3);
    const i16 young = fish_of_loaded_species(kType, 2);
    Packed_Sprite out;
    struct Case {
        const char* what;
        // The getters share one signature but read the two numbers differently: sequence or side
        // or heading first, then the step.
        void (*get)(Packed_Sprite&, i16, i16, i16);
        i16 fish, a, b;
        Rect16 expected;
    };
    // clang-format off
    const Case cases[] = {
        {"set 1, sequence 0, move step 0 -> frame 2",  Get_Fish_Frame,      adult, 0, 0, size(6, 10)},
        {"set 1, sequence 7, move step 1 -> frame 1",  Get_Fish_Frame,      adult, 7, 1, size(5, 17)},
        {"set 1 past the move table's count -> 0",     Get_Fish_Frame,      adult, 3, 5, size(4, 13)},
        {"set 2, sequence 4, step 2 -> frame 0",       Get_Fish_Frame_Alt2, adult, 4, 2, size(4, 24)},
        {"set 3, side 1 -> sequence 0",                Get_Fish_Frame_Alt,  adult, 1, 2, size(6, 30)},
        {"set 3, side 0 -> sequence 1",                Get_Fish_Frame_Alt,  adult, 0, 1, size(5, 31)},
        {"set 4, heading 6 -> sequence 0",             Get_Fish_Move_Frame, adult, 6, 0, size(4, 40)},
        {"set 4, heading 3 -> sequence 1",             Get_Fish_Move_Frame, adult, 3, 0, size(4, 41)},
        {"young fish draw from group B",               Get_Fish_Frame,      young, 7, 1, size(5, 8)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sequence 7 at step 1 goes through the move table to frame 1, so 4 + 1 = 5 high and 10 +
        // 7 = 17 wide. Step 5 lies past the table's count of 3 and reads a zero, which gives frame
        // 0 and height 4.
        c.get(out, c.fish, c.a, c.b);
        EXPECT_EQ(out.frame, c.expected);
        EXPECT_NE(out.stream, nullptr);
    }
    EXPECT_EQ(Get_Fish_Move_Count(adult, 2), 3);
    i16 w = 0, h = 0;
    // The type's size goes through the move table: step 0 leads to frame 2, hence height 6. The
    // species' first frame below is frame 0 itself, hence height 4.
    Get_Fish_Type_Frame_Size(world().fish[adult].species, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);
    // The second argument is the life stage: 2 takes the halved group B, 3 the full-width group A.
    EXPECT_EQ(Get_Species_First_Frame(world().fish[young].species, 2), size(4, 5));
    EXPECT_EQ(Get_Species_First_Frame(world().fish[adult].species, 3), size(4, 10));
    EXPECT_NE(Get_Fish_Type_Picture(adult), nullptr);
}

TEST_F(SpriteSets, MissingFrames_GiveEmptyRecords) {
    open_file(Family().entries);
    const i16 fish = fish_of_loaded_species(kType, 3);
    Packed_Sprite out;
    out.run_count = 7;
    // Each pair is just outside one limit: sequences run 0 to 7 and steps 0 to 63. A step past the
    // table's count but below 64 would still give frame 0, as in the test above.
    for (auto [sequence, step] : {std::pair<i16, i16>{8, 0}, {-1, 0}, {0, 64}, {0, -1}}) {
        Get_Fish_Frame(out, fish, sequence, step);
        EXPECT_EQ(out.stream, nullptr);
        EXPECT_EQ(out.frame, Rect16{});
    }
    // The block was loaded without the extra sets, so there is no frame to give.
    Get_Fish_Extra_Frame(out, fish, 0, 0);
    EXPECT_EQ(out.stream, nullptr);
    Get_Fish_Frame(out, 99, 0, 0);  // no such fish
    EXPECT_EQ(out.stream, nullptr);
    EXPECT_EQ(Get_Fish_Move_Count(99, 0), 0);
}

TEST_F(SpriteSets, MoveTable_TakesAtMost64EntriesAndZeroesTheRest) {
    Move_Table table;
    std::vector<i8> many(70, 5);
    // The length is one count word and 70 entry words, 142 bytes. Entries past the 64th are
    // dropped without refusing the table.
    ASSERT_TRUE(Read_Move_Table(move_table_bytes(70, many).data(), 2 + 2 * 70, table));
    EXPECT_EQ(table[63], 5);
    const Bytes three = move_table_bytes(3, {4, -2, 9});
    // Reads into the same table on purpose: it still holds 64 fives, so the zeroes checked below
    // must be written by this read.
    ASSERT_TRUE(Read_Move_Table(three.data(), static_cast<u32>(three.size()), table));
    // Entries are signed, so the low byte 0xFE comes back as -2.
    EXPECT_EQ(table[1], -2);
    EXPECT_EQ(table[2], 9);
    for (int i = 3; i < 64; ++i) EXPECT_EQ(table[i], 0);
    // The count claims five entries, which takes 12 bytes, but only 6 are there.
    const Bytes short_table = move_table_bytes(5, {1, 2});
    EXPECT_FALSE(Read_Move_Table(short_table.data(), static_cast<u32>(short_table.size()), table));
}

TEST_F(SpriteSets, ExtraSets_LoadOnlyForTheAdultGroupWhenAsked) {
    open_file(Family(kType, true).entries);
    Species_Record species;
    // The last argument of 1 asks for the extra sets.
    ASSERT_EQ(Load_Fish_Type_Sprites(kType, species.sprites, 1), 0);
    species.id = kType;
    i16 s = -1;
    ASSERT_EQ(Add_Species_Record(species, s), 0);
    Fish_Record young;
    young.species = s;
    // Stage 2 would normally draw from group B, which has no extra sets in this family.
    young.life_stage = 2;
    i16 f = -1;
    ASSERT_EQ(Add_Fish_Record(young, f), 0);
    Packed_Sprite out;
    Get_Fish_Extra_Frame(out, f, 1, 0);  // the species' own adult group, whatever the stage
    // Set 4, sequence 1 is 10 x 5 + 1 = 51 wide, and step 0 leads to frame 2, 6 high.
    EXPECT_EQ(out.frame, size(6, 51));
    Get_Fish_Extra_Frame2(out, f, 0, 2);
    // Set 5, sequence 0 is 60 wide, and step 2 leads to frame 0, 4 high.
    EXPECT_EQ(out.frame, size(4, 60));
}

TEST_F(SpriteSets, BadFrameSets_AreRefusedAndLeaveTheBlockEmpty) {
    Bytes nine_sequences = frame_set_bytes(Family::sequences(0, 9, false));
    Bytes eleven_frames = frame_set_bytes({std::vector<FrameSpec>(11, FrameSpec{4, 4, 1})});
    Bytes long_stream = frame_set_bytes({{FrameSpec{4, 4, 1}}});
    // The first frame starts at byte 4, after the sequence and frame counts. Byte 10 of its header
    // is the stream length, set to 4000 where 6 bytes follow.
    bytes::store_u32_le(long_stream.data() + 4 + 10, 4000);
    Bytes overrunning_run = frame_set_bytes({{FrameSpec{4, 4, 1}}});
    // The 14-byte header ends where the stream begins, so this overwrites the first run's length.
    // A positive length is a literal run, and 30 bytes do not fit in a stream of 6.
    bytes::store_i16_le(overrunning_run.data() + 4 + 14, 30);  // a literal run of 30 bytes
    Bytes cut_header = frame_set_bytes({{FrameSpec{4, 4, 1}}});
    // Ten bytes leave only 6 of the 14 header bytes after the two counts.
    cut_header.resize(10);
    Bytes negative_size = frame_set_bytes({{FrameSpec{4, 4, 1}}});
    // Byte 6 of the header is the right edge, which is the width as the left edge is 0.
    bytes::store_i16_le(negative_size.data() + 4 + 6, -3);
    struct Case {
        const char* what;
        const char* type;
        i32 id;
        Bytes data;
        bool remove;
        // A bad frame set returns the code of its set, whichever group it is in. A missing move
        // table or egg picture returns 3 instead.
        i16 expected;
    };
    const Case cases[] = {
        {"more than 8 sequences", "ELRA", kType, nine_sequences, false, kErrFrameSet1},
        {"more than 10 frames in set 3", "ELRB", kType + 2, eleven_frames, false, kErrFrameSet3},
        {"stream longer than its data", "ELRA", kType + 1, long_stream, false, kErrFrameSet2},
        {"a run past its stream", "ELRB", kType + 3, overrunning_run, false, kErrFrameSet4},
        {"a cut frame header", "ELRA", kType + 3, cut_header, false, kErrFrameSet4},
        {"a negative frame size", "ELRA", kType, negative_size, false, kErrFrameSet1},
        {"set 4 missing", "ELRA", kType + 3, {}, true, kErrFrameSet4},
        {"a move table missing", "AMV#", kType + 1, {}, true, 3},
        {"the egg picture missing", "EGPC", kType, {}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Family family;
        // The case holds a plain pointer, which cannot bind to the array parameter. Four letters
        // are copied and the fifth place stays zero.
        char type[5] = {};
        std::memcpy(type, c.type, 4);
        if (c.remove) {
            family.remove(reinterpret_cast<const char(&)[5]>(type), c.id);
        } else {
            family.replace(reinterpret_cast<const char(&)[5]>(type), c.id, c.data);
        }
        const i16 file = open_file(family.entries);
        // Counted after the file is opened, so its own blocks are on both sides of the comparison.
        const size_t before = live_blocks();
        SpriteBlock block;
        EXPECT_EQ(Load_Fish_Type_Sprites(kType, block, 0), c.expected);
        EXPECT_EQ(block.baby, nullptr);
        EXPECT_EQ(block.adult, nullptr);
        EXPECT_EQ(block.leading_picture, nullptr);
        // Some cases fail only after other sets have been read, so this shows that the sets
        // already loaded are released as well.
        EXPECT_EQ(live_blocks(), before);
        // Closed so that the next case does not start with this one's resources still open, which
        // matters when a case depends on a resource being absent.
        Close_Res_File(file);
    }
}

TEST_F(SpriteSets, GrowthStageSpecies_LoadsItsMoveTablesWithoutFrameSets) {
    Family family(kGrowthStageSpecies);
    // For an ordinary species a missing frame set is refused, as the cases above show. This id
    // must load without them.
    std::erase_if(family.entries, [](const rez::Entry& e) {
        return e.type == Four_CC("ELRA") || e.type == Four_CC("ELRB");
    });
    open_file(family.entries);
    SpriteBlock block;
    ASSERT_EQ(Load_Fish_Type_Sprites(kGrowthStageSpecies, block, 0), 0);
    ASSERT_NE(block.adult, nullptr);
    // The second set's table is present, its first entry being 2, while the sets themselves stay
    // empty with no sequences.
    EXPECT_EQ(block.adult->moves[1][0], 2);
    EXPECT_EQ(block.adult->sets[0].sequence_count, 0);
}

TEST_F(SpriteSets, Streams_AreRemappedOnceAndFreedWithTheBlock) {
    open_file(Family().entries);
    // Taken with the file already open, and the file stays open to the end, so the difference
    // comes from the sprite block alone.
    const size_t before = live_blocks();
    {
        SpriteBlock block;
        ASSERT_EQ(Load_Fish_Type_Sprites(kType, block, 0), 0);
        // Refers into the block, so it is to be used only before the block is disposed of.
        const Packed_Sprite& frame = block.adult->sets[0].sequences[0].frames[0];
        // The stored colour 1 is in the second colour order; the loaded stream holds its engine
        // index.
        EXPECT_EQ((*frame.stream)[2], Get_Mac_To_System_Map()[1]);
        EXPECT_GT(live_blocks(), before);
        Dispose_Fish_Type_Sprites(block);
        // The leading picture is a separate reference, dropped here before the blocks are counted
        // again.
        block.leading_picture = nullptr;
    }
    EXPECT_EQ(live_blocks(), before);
}

TEST_F(SpriteSets, PatternedFish_DrawFromTheirPatternBlockExceptWhileTypesLoad) {
    open_file(Family().entries);
    const i16 fish = fish_of_loaded_species(kType, 3);
    SpriteBlock pattern;
    // The second family has the same frame sizes as the first, so rectangles could not tell them
    // apart; the stream pointers are compared instead.
    open_file(Family(700).entries);
    ASSERT_EQ(Load_Fish_Type_Sprites(700, pattern, 0), 0);
    // The number must match the one slot that the source below answers for.
    world().fish[fish].sprite_set = 4;
    struct SlotFour : PatternBlocks {
        // Keeps a reference, so the pattern block has to outlive this object; it is declared
        // earlier in the test for that reason.
        explicit SlotFour(const SpriteBlock& block) : block(block) {}
        const SpriteBlock* pattern_block(i16 slot) override { return slot == 4 ? &block : nullptr; }
        const SpriteBlock& block;
    } blocks(pattern);
    Set_Pattern_Blocks(&blocks);
    Packed_Sprite out;
    Get_Fish_Frame(out, fish, 0, 0);
    // Step 0 leads through the move table to frame 2, here and in the check on the species' own
    // block.
    EXPECT_EQ(out.stream, pattern.adult->sets[0].sequences[0].frames[2].stream);
    // While this is on, the pattern source is passed over even though it is installed and the fish
    // still names slot 4.
    Set_Sprite_Types_Loading(true);
    Get_Fish_Frame(out, fish, 0, 0);
    EXPECT_EQ(out.stream, world()
                              .species[world().fish[fish].species]
                              .sprites.adult->sets[0]
                              .sequences[0]
                              .frames[2]
                              .stream);
    // Both settings are global, and the pattern source is a local object, so they are put back
    // before the test ends.
    Set_Sprite_Types_Loading(false);
    Set_Pattern_Blocks(nullptr);
}

}  // namespace
