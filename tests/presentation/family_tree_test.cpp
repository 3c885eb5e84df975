// Family trees built from fish ledgers: who stands where, how large the picture is, which trees
// are refused, a ledger whose ancestry has no end, and the boxes drawn: on which side each parent
// stands and which pictures each box shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/family_tree.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/text.h"
#include "toolbox/host_services.h"
#include "toolbox/memory.h"
#include "toolbox/message_text.h"

using namespace model;

using namespace presentation;

namespace {

constexpr i16 kSpecies = 1000;

disk::Name34 name(const std::string& text) {
    return *disk::Name34::from(text);
}

// Fish are named by their id: "F<id>".
disk::Ledger_Key key_of(u32 id, i16 species = kSpecies) {
    return {species, name("F" + std::to_string(id)), id};
}

// An entry of fish `id` with the parents given by id (0: "none", which no entry has).
disk::Fish_Ledger_Entry entry(u32 id, u8 sex, u32 mother = 0, u32 father = 0,
                              i16 species = kSpecies) {
    disk::Fish_Ledger_Entry e;
    e.key = key_of(id, species);
    e.sex = sex;
    e.mother_name = mother ? name("F" + std::to_string(mother)) : name("none");
    e.mother_id = mother;
    e.father_name = father ? name("F" + std::to_string(father)) : name("none");
    e.father_id = father;
    e.health = 100;
    return e;
}

// Fish 1 with `generations` generations of ancestors above it: each fish's parents are 2n (its
// father) and 2n + 1 (its mother), as far up as asked.
Fish_Ledger full_ancestry(int generations) {
    Fish_Ledger ledger;
    const u32 last = (1u << (generations + 1)) - 1;
    for (u32 id = 1; id <= last; ++id) {
        const bool has_parents = 2 * id + 1 <= last;
        ledger.push_back(entry(id, id % 2 == 0 ? 'M' : 'F', has_parents ? 2 * id + 1 : 0,
                               has_parents ? 2 * id : 0));
    }
    return ledger;
}

int count_nodes(const Tree_Node* node) {
    return node ? 1 + count_nodes(node->mother.get()) + count_nodes(node->father.get()) : 0;
}

TEST(FamilyTree, PictureSizeAndPlaceOfTheFish) {
    struct Case {
        const char* what;
        Fish_Ledger ledger;
        i16 generations, rows;
        i32 width, height, x0, y0;
    };
    Fish_Ledger with_children = {entry(1, 'F')};
    for (u32 child = 10; child < 13; ++child) with_children.push_back(entry(child, 'M', 1, 0));
    Fish_Ledger thirty_two = {entry(1, 'M')};
    for (u32 child = 10; child < 42; ++child) thirty_two.push_back(entry(child, 'F', 0, 1));
    const std::vector<Case> cases = {
        {"a lone fish", {entry(1, 'M')}, 0, 0, 170, 82, 85, 72},
        {"both parents",
         {entry(1, 'M', 3, 2), entry(2, 'M'), entry(3, 'F')},
         1,
         1,
         320,
         192,
         160,
         182},
        {"only the mother is known",
         {entry(1, 'M', 3, 2), entry(3, 'F')},
         1,
         1,
         320,
         192,
         160,
         182},
        {"three children and no parents", with_children, 0, 1, 470, 192, 235, 72},
        {"32 children widen the picture to its limit", thirty_two, 0, 1, 4820, 192, 2410, 72},
        {"5 generations without children", full_ancestry(5), 5, 5, 4820, 632, 2410, 622},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Family_Tree tree = Build_Family_Tree(key_of(1), c.ledger);
        ASSERT_TRUE(tree.root);
        const Tree_Geometry g = Tree_Geometry_Of(tree);
        EXPECT_EQ(g.generations, c.generations);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.x0, c.x0);
        EXPECT_EQ(g.y0, c.y0);
        EXPECT_LE(g.width, kTreePictureLimit);
        EXPECT_LE(g.height, kTreePictureLimit);
    }
}

TEST(FamilyTree, TreesPastTheLimitAreTooLarge) {
    Fish_Ledger thirty_three = {entry(1, 'M')};
    for (u32 child = 10; child < 43; ++child) thirty_three.push_back(entry(child, 'F', 0, 1));
    Fish_Ledger five_and_a_child = full_ancestry(5);
    five_and_a_child.push_back(entry(100, 'M', 1, 0));
    for (const auto& [what, ledger] : {std::pair{"33 children", thirty_three},
                                       std::pair{"5 generations and a child", five_and_a_child},
                                       std::pair{"6 generations", full_ancestry(6)}}) {
        SCOPED_TRACE(what);
        const Tree_Geometry g = Tree_Geometry_Of(Build_Family_Tree(key_of(1), ledger));
        EXPECT_GT(g.width, kTreePictureLimit);
    }
}

TEST(FamilyTree, AnAncestryWithoutEndStopsPastTheShownGenerations) {
    // Fish 1 is its own mother; fish 2 and 3 are each other's father.
    const std::vector<std::pair<const char*, Fish_Ledger>> cases = {
        {"its own mother", {entry(1, 'F', 1, 0)}},
        {"two fathers of each other",
         {entry(1, 'F', 0, 2), entry(2, 'M', 0, 3), entry(3, 'M', 0, 2)}},
        {"its own both parents", {entry(1, 'F', 1, 1)}},
    };
    for (const auto& [what, ledger] : cases) {
        SCOPED_TRACE(what);
        const Family_Tree tree = Build_Family_Tree(key_of(1), ledger);
        ASSERT_TRUE(tree.root);
        // The walk ends at its depth: no more nodes than a full tree of that many rows.
        EXPECT_LE(count_nodes(tree.root.get()), (1 << (kTreeMostRows + 2)) - 1);
        EXPECT_EQ(Count_Generations(tree.root.get()), kTreeMostRows + 1);
        const Tree_Geometry g = Tree_Geometry_Of(tree);
        EXPECT_TRUE(g.width > kTreePictureLimit || g.height > kTreePictureLimit);
    }
}

TEST(FamilyTree, ChildrenAreTheFishNamingItAsTheParentOfItsSex) {
    Fish_Ledger ledger = {
        entry(1, 'M'),
        entry(10, 'F', 0, 1),                // its child
        entry(11, 'M', 1, 0),                // names it as mother: not its child
        entry(12, 'F', 0, 1, kSpecies + 1),  // another species naming it as father
        entry(13, 'M', 2, 1),                // its child
    };
    disk::Fish_Ledger_Entry same_id_other_name = entry(14, 'F', 0, 1);
    same_id_other_name.father_name = name("F1 junior");
    ledger.push_back(same_id_other_name);
    Family_Tree tree = Build_Family_Tree(key_of(1), ledger);
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_EQ(tree.children[0], key_of(10));
    EXPECT_EQ(tree.children[1], key_of(13));

    // A fish whose sex is neither finds no children.
    ledger[0].sex = 'X';
    EXPECT_TRUE(Build_Family_Tree(key_of(1), ledger).children.empty());
    // A fish without an entry has no tree.
    EXPECT_FALSE(Build_Family_Tree(key_of(99), ledger).root);
}

TEST(FamilyTree, NodeInfoComesFromTheEntry) {
    disk::Fish_Ledger_Entry dead = entry(5, 'F');
    dead.health = 0;
    dead.age = 1440 * 12 + 100;
    dead.exported = 1;
    dead.header_name = name("Header");
    dead.place = *disk::PlaceField::from("tank.lmn");
    const Fish_Ledger ledger = {dead};
    Tree_Node_Info info;
    info.own_id = 77;
    EXPECT_FALSE(Get_Tree_Node_Info(key_of(6), ledger, info));
    EXPECT_EQ(info.own_id, 77u) << "untouched";
    ASSERT_TRUE(Get_Tree_Node_Info(key_of(5), ledger, info));
    EXPECT_EQ(info.alive, 0);
    EXPECT_EQ(info.sex, 'F');
    EXPECT_EQ(info.age / 1440, 12u);
    EXPECT_EQ(info.exported, 1);
    EXPECT_EQ(info.header_name.view(), "Header");
    EXPECT_EQ(info.tank_name.view(), "tank.lmn");
    EXPECT_EQ(info.own_id, 5u);
}

// Installed while it lives: every text names its list and item ("[list.item]"), and the texts of
// each alert are recorded, joined.
struct RecordedAlerts : toolbox::HostServices, toolbox::StringListSource {
    RecordedAlerts() {
        toolbox::set_host_services(this);
        toolbox::set_string_list_source(this);
    }
    ~RecordedAlerts() override {
        toolbox::set_string_list_source(nullptr);
        toolbox::set_host_services(nullptr);
    }
    std::optional<std::string> item(i16 list, i16 item) override {
        return "[" + std::to_string(list) + "." + std::to_string(item) + "]";
    }
    void set_alert_texts(std::string_view t1, std::string_view t2, std::string_view t3,
                         std::string_view t4) override {
        texts = std::string(t1) + std::string(t2) + std::string(t3) + std::string(t4);
    }
    i16 show_alert(i16) override {
        alerts.push_back(texts);
        return 0;
    }
    std::string texts;
    std::vector<std::string> alerts;
};

class FamilyTreeDrawing : public presentation_test::PresentationTest {
  protected:
    // An engine file whose box pictures are each in a grey of its own (all engine palette
    // colours): 4000 the box 0xEE, 4001 female 0x11, 4002 male 0x22, 4003 exported 0x44, 4004 not
    // exported 0x55, 4005 alive 0x77, 4006 dead 0x88.
    i16 grey_box_pictures() {
        const std::vector<std::pair<i32, u8>> greys = {{4000, 0xEE}, {4001, 0x11}, {4002, 0x22},
                                                       {4003, 0x44}, {4004, 0x55}, {4005, 0x77},
                                                       {4006, 0x88}};
        std::vector<rez::Entry> pictures;
        for (const auto& [id, grey] : greys)
            pictures.push_back(
                presentation_test::entry("PICT", id, presentation_test::grey_picture(4, 4, grey)));
        return open_file(pictures, "engine");
    }
    static uint8_t grey(u8 level) {
        return toolbox::Engine_Colours().nearest({level, level, level});
    }
    static uint8_t pixel(const OffscreenRef& picture, int x, int y) {
        return toolbox::Pixel_Map_Surface(*toolbox::Port_Pixel_Map(picture.get())).at(x, y);
    }
};

// Fish 1 (male, alive) with its father 2 (male, alive, exported) and its mother 3 (female, dead):
// the father's box stands at the left, the mother's at the right, one row up, and every box shows
// the pictures of its fish's sex, exported flag and life.
TEST_F(FamilyTreeDrawing, ParentsSidesAndTheBoxPictures) {
    const i16 engine_file = grey_box_pictures();
    disk::Fish_Ledger_Entry father = entry(2, 'M');
    father.exported = 1;
    disk::Fish_Ledger_Entry mother = entry(3, 'F');
    mother.health = 0;
    const Fish_Ledger ledger = {entry(1, 'M', 3, 2), father, mother};
    OffscreenRef picture;
    Draw_Family_Tree(key_of(1), ledger, engine_file, picture);
    ASSERT_TRUE(picture);
    snapshot(picture.get(), "family_tree_boxes");
    const auto at = [&](int x, int y) { return pixel(picture, x, y); };
    // Box corners: the father's (15, 10), the mother's (165, 10), the fish's (90, 120); the sex,
    // exported and life pictures fill the 20-pixel squares down the box's left side.
    const struct {
        const char* what;
        int left, top;
        u8 sex, exported, life;
    } boxes[] = {
        {"father", 15, 10, 0x22, 0x44, 0x77},
        {"mother", 165, 10, 0x11, 0x55, 0x88},
        {"fish", 90, 120, 0x22, 0x55, 0x77},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(at(b.left + 10, b.top + 10), grey(b.sex));
        EXPECT_EQ(at(b.left + 10, b.top + 30), grey(b.exported));
        EXPECT_EQ(at(b.left + 10, b.top + 50), grey(b.life));
        EXPECT_EQ(at(b.left + 100, b.top + 5), grey(0xEE));
    }
    // The parents hang from a blue bar 24 above the fish's box, joined to it by a line up from
    // its top and to each parent's box by a line down from its bottom, all 5 pixels thick.
    const uint8_t blue = toolbox::Engine_Colours().nearest({0, 0, 0xFF});
    EXPECT_EQ(at(162, 106), blue) << "the line up from the fish";
    EXPECT_EQ(at(120, 98), blue) << "the bar between the parents";
    EXPECT_EQ(at(87, 84), blue) << "the line down to the father";
    EXPECT_EQ(at(237, 84), blue) << "the line down to the mother";
}

// Each box writes its fish's header name, age in days and tank name on three lines right of its
// pictures, in black, with the tree font the engine opens for the drawing: fish 1 (male, 12 days
// old in "tank.lmn", header "Header"), its father 2 with a header name alone and its mother 3
// with neither name. A name left empty leaves its line blank; the age is always written.
TEST_F(FamilyTreeDrawing, EachBoxWritesItsFishsHeaderNameAgeAndTank) {
    const i16 engine_file = grey_box_pictures();
    disk::Fish_Ledger_Entry fish = entry(1, 'M', 3, 2);
    fish.header_name = name("Header");
    fish.age = 1440 * 12 + 100;
    fish.place = *disk::PlaceField::from("tank.lmn");
    disk::Fish_Ledger_Entry father = entry(2, 'M');
    father.header_name = name("Dad");
    const Fish_Ledger ledger = {fish, father, entry(3, 'F')};
    ASSERT_NE(toolbox::Create_Tree_Font(), 0u);
    OffscreenRef picture;
    Draw_Family_Tree(key_of(1), ledger, engine_file, picture);
    toolbox::Delete_Tree_Font();
    ASSERT_TRUE(picture);
    const uint8_t black = toolbox::Engine_Colours().nearest({0, 0, 0});
    // Black pixels of the line (12 rows from `row` below the box's top) over the 80 columns
    // from 60 right of the box's left side.
    const auto ink = [&](int left, int top, int row) {
        int count = 0;
        for (int y = top + row; y < top + row + 12; ++y)
            for (int x = left + 60; x < left + 140; ++x) count += pixel(picture, x, y) == black;
        return count;
    };
    // Box corners as in ParentsSidesAndTheBoxPictures; lines: header name 12, age 24, tank 36.
    const struct {
        const char* what;
        int left, top;
        bool header, tank;
    } boxes[] = {
        {"fish", 90, 120, true, true},
        {"father", 15, 10, true, false},
        {"mother", 165, 10, false, false},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(ink(b.left, b.top, 12) > 0, b.header) << "header name";
        EXPECT_GT(ink(b.left, b.top, 24), 0) << "age";
        EXPECT_EQ(ink(b.left, b.top, 36) > 0, b.tank) << "tank name";
    }
    // The fish's age, "12", takes fewer pixels than its tank's name.
    EXPECT_LT(ink(90, 120, 24), ink(90, 120, 36));
}

// The box pictures are let go with the drawing: a tree drawn and dropped leaves the memory as it
// found it.
TEST_F(FamilyTreeDrawing, ADrawnTreeDroppedLeavesNoMemoryBehind) {
    const i16 engine_file = grey_box_pictures();
    const Fish_Ledger ledger = full_ancestry(1);
    const size_t blocks = toolbox::pool().live_blocks();
    OffscreenRef picture;
    Draw_Family_Tree(key_of(1), ledger, engine_file, picture);
    ASSERT_TRUE(picture);
    picture.reset();
    EXPECT_EQ(toolbox::pool().live_blocks(), blocks);
}

// A drawing that cannot be made tells why in a stop alert (place 86 or 90 and the code's text)
// and leaves no picture, not even the one drawn before: an engine file without the box pictures,
// a fish without an entry, a tree too large for a picture.
TEST_F(FamilyTreeDrawing, ARefusedDrawingIsToldAndLeavesNoPicture) {
    RecordedAlerts host;
    // Opened first: the box pictures are looked for in this file and the ones opened before it.
    const i16 no_pictures = open_file({presentation_test::entry("TEXT", 1, {1})}, "bare");
    const i16 engine_file = grey_box_pictures();
    const struct {
        const char* what;
        i16 file;
        Fish_Ledger ledger;
        u32 fish;
        const char* alert;
    } cases[] = {
        {"no box pictures", no_pictures, full_ancestry(1), 1, "[6100.92]  [6000.86]"},
        {"no entry", engine_file, full_ancestry(1), 99, "[6100.18]  [6000.86]"},
        {"too large", engine_file, full_ancestry(6), 1, "[6100.2][6000.90]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenRef picture;
        Draw_Family_Tree(key_of(1), full_ancestry(1), engine_file, picture);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(host.alerts.empty());
        Draw_Family_Tree(key_of(c.fish), c.ledger, c.file, picture);
        EXPECT_FALSE(picture);
        EXPECT_EQ(host.alerts, std::vector<std::string>{c.alert});
        host.alerts.clear();
    }
}

// Trees exactly as wide as a picture may be are drawn: 32 children, 5 generations.
TEST_F(FamilyTreeDrawing, TreesAtTheLimitAreDrawn) {
    const i16 engine_file = grey_box_pictures();
    Fish_Ledger thirty_two = {entry(1, 'M')};
    for (u32 child = 10; child < 42; ++child) thirty_two.push_back(entry(child, 'F', 0, 1));
    for (const auto& [what, ledger] :
         {std::pair{"32 children", thirty_two}, std::pair{"5 generations", full_ancestry(5)}}) {
        SCOPED_TRACE(what);
        OffscreenRef picture;
        Draw_Family_Tree(key_of(1), ledger, engine_file, picture);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->port_rect.right - picture->port_rect.left, kTreePictureLimit);
    }
}

// Memory running out at any allocation of a drawing leaves no picture and nothing held, and is
// told in a stop alert of place 86.
TEST_F(FamilyTreeDrawing, MemoryRunningOutAnywhere_IsToldAndLeavesNothing) {
    RecordedAlerts host;
    const i16 engine_file = grey_box_pictures();
    const Fish_Ledger ledger = full_ancestry(1);
    long failures = 0;
    for (long after = 0;; ++after) {
        SCOPED_TRACE(after);
        ASSERT_LT(after, 20000);
        const size_t blocks = toolbox::pool().live_blocks();
        OffscreenRef picture;
        toolbox::pool().fail_after(after);
        Draw_Family_Tree(key_of(1), ledger, engine_file, picture);
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        if (!failed) {  // the drawing made every allocation
            ASSERT_TRUE(picture);
            EXPECT_TRUE(host.alerts.empty());
            break;
        }
        ++failures;
        EXPECT_FALSE(picture);
        EXPECT_EQ(toolbox::pool().live_blocks(), blocks);
        ASSERT_EQ(host.alerts.size(), 1u);
        EXPECT_NE(host.alerts[0].find("[6000.86]"), std::string::npos) << host.alerts[0];
        host.alerts.clear();
    }
    // Each of the seven box pictures and the tree's own picture takes memory.
    EXPECT_GT(failures, 8);
}

// Fish 1 with its parents and grandparents: each generation's boxes stand half as far from the
// child's as the generation below them, the parents 150 either side of the fish, the grandparents
// 75 either side of their child; every box shows its fish's sex.
TEST_F(FamilyTreeDrawing, EachGenerationUpStandsHalfAsFarApart) {
    const i16 engine_file = grey_box_pictures();
    const Fish_Ledger ledger = full_ancestry(2);
    const Tree_Geometry g = Tree_Geometry_Of(Build_Family_Tree(key_of(1), ledger));
    ASSERT_EQ(g.generations, 2);
    OffscreenRef picture;
    Draw_Family_Tree(key_of(1), ledger, engine_file, picture);
    ASSERT_TRUE(picture);
    snapshot(picture.get(), "family_tree_grandparents");
    // Box centre's offset from the fish's and generation; the box's corner is 70 left of its
    // centre and 62 above its bottom.
    const struct {
        u32 id;
        int offset, generation;
    } boxes[] = {{1, 0, 0},   {2, -150, 1}, {3, 150, 1}, {4, -225, 2},
                 {5, -75, 2}, {6, 75, 2},   {7, 225, 2}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.id);
        const int left = g.x0 + b.offset - 70;
        const int top = g.y0 - 110 * b.generation - 62;
        EXPECT_EQ(pixel(picture, left + 10, top + 10), grey(b.id % 2 == 0 ? 0x22 : 0x11));
    }
}

// A fish with three children: the children hang from a red bar 24 above their boxes, each by a
// red line up from its box, and the bar is joined to the fish's box by a red line down from its
// bottom. Each child's box writes its age in black.
TEST_F(FamilyTreeDrawing, ChildrenHangFromARedBar) {
    const i16 engine_file = grey_box_pictures();
    Fish_Ledger ledger = {entry(1, 'F')};
    for (u32 child = 10; child < 13; ++child) ledger.push_back(entry(child, 'M', 1, 0));
    const Tree_Geometry g = Tree_Geometry_Of(Build_Family_Tree(key_of(1), ledger));
    OffscreenRef picture;
    Draw_Family_Tree(key_of(1), ledger, engine_file, picture);
    ASSERT_TRUE(picture);
    const uint8_t red = toolbox::Engine_Colours().nearest({0xFF, 0, 0});
    // The boxes' tops are 110 - 62 below the fish's box bottom; the bar lies 24 above them.
    const int bar = g.y0 + 110 - 62 - 24;
    EXPECT_EQ(pixel(picture, g.x0 - 75, bar + 2), red) << "the bar between the first two children";
    EXPECT_EQ(pixel(picture, g.x0 + 75, bar + 2), red) << "the bar between the last two children";
    EXPECT_EQ(pixel(picture, g.x0 + 2, g.y0 + 12), red) << "the line down from the fish";
    for (const int centre : {g.x0 - 150, g.x0, g.x0 + 150})
        EXPECT_EQ(pixel(picture, centre + 2, bar + 14), red)
            << "the line up from the child at " << centre;
    const uint8_t black = toolbox::Engine_Colours().nearest({0, 0, 0});
    for (const int centre : {g.x0 - 150, g.x0, g.x0 + 150}) {
        SCOPED_TRACE(centre);
        // The age line: 12 rows from 24 below the box's top, 80 columns from 60 right of its left.
        const int left = centre - 70;
        const int top = g.y0 + 110 - 62 + 24;
        int black_ink = 0, red_ink = 0;
        for (int y = top; y < top + 12; ++y)
            for (int x = left + 60; x < left + 140; ++x) {
                black_ink += pixel(picture, x, y) == black;
                red_ink += pixel(picture, x, y) == red;
            }
        EXPECT_GT(black_ink, 0);
        EXPECT_EQ(red_ink, 0);
    }
    // Across the children's row, 10 below their boxes' tops: one box each and nothing beside.
    const int row = g.y0 + 110 - 62 + 10;
    const uint8_t blank = pixel(picture, 0, row);
    int boxes = 0;
    for (int x = 0; x < g.width; ++x)
        boxes += pixel(picture, x, row) != blank && (x == 0 || pixel(picture, x - 1, row) == blank);
    EXPECT_EQ(boxes, 3);
}

}  // namespace
