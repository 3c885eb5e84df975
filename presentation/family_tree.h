// A fish's family tree from the fish ledger: its known ancestors above it, its children below it,
// each a box of pictures and three lines of text, joined by lines; drawn once into a picture.
#pragma once

#include <memory>
#include <vector>

#include "model/disk/ledger_records.h"
#include "model/owned_refs.h"

namespace presentation {

using Fish_Ledger = std::vector<disk::Fish_Ledger_Entry>;

constexpr i16 kAlertTreeFailed = 1086;
constexpr i16 kAlertTreeTooLarge = 1090;
constexpr i16 kTreeCodePicturesMissing = 92;
constexpr i16 kTreeCodeNoEntry = 18;
constexpr i16 kTreeCodeTooLarge = 2;

// The largest tree picture, each way, and the rows that fit in it.
constexpr i32 kTreePictureLimit = 4820;
constexpr i16 kTreeMostRows = 5;

struct Tree_Node {
    disk::Ledger_Key key;
    u8 sex = 0;
    std::unique_ptr<Tree_Node> mother;  // null when the ledger has no entry for her
    std::unique_ptr<Tree_Node> father;
};

struct Family_Tree {
    std::unique_ptr<Tree_Node> root;
    std::vector<disk::Ledger_Key> children;
};

// The fish's node with its ancestors, walked up to one generation more than a picture holds (so an
// ancestry without end, as a broken ledger can give, stops there and is refused as too large), and
// its children (entries of its species naming it, by id and name, as father when it is male, as
// mother when it is female). No root when the fish has no entry.
Family_Tree Build_Family_Tree(const disk::Ledger_Key& key, const Fish_Ledger& ledger);
// The most steps from the node up through known parents (0 without any).
i16 Count_Generations(const Tree_Node* node);

// Where the tree goes in its picture.
struct Tree_Geometry {
    i16 generations = 0;  // G
    i16 rows = 0;         // G, plus 1 with children
    i32 width = 0;
    i32 height = 0;
    i32 x0 = 0;  // the fish's box: horizontal centre
    i32 y0 = 0;  // and bottom edge
};
Tree_Geometry Tree_Geometry_Of(const Family_Tree& tree);

// What a box shows of a ledger entry.
struct Tree_Node_Info {
    u8 sex = 0;
    disk::Name34 header_name;
    u8 alive = 0;
    i16 health = 0;
    u32 age = 0;
    i16 exported = 0;
    disk::PlaceField tank_name;
    disk::Name34 name;
    u32 own_id = 0;
};
// False (out untouched) when the ledger has no entry of that key.
bool Get_Tree_Node_Info(const disk::Ledger_Key& key, const Fish_Ledger& ledger,
                        Tree_Node_Info& out);

// Builds the tree and draws it into a new 8-bit picture on a DIB section, the box pictures
// ('PICT' 4000-4006) taken with `engine_file` current. On failure the alert is shown (1086 code 92
// pictures missing, 1086 code 18 no entry or no memory, 1090 code 2 too many rows or children) and
// `picture` is left null. Draws text with the tree font when it is made.
void Draw_Family_Tree(const disk::Ledger_Key& key, const Fish_Ledger& ledger, i16 engine_file,
                      model::OffscreenRef& picture);

}  // namespace presentation
