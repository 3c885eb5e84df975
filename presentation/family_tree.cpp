// Building a fish's family tree from the fish ledger and drawing it into its picture.
#include "presentation/family_tree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/text.h"
#include "toolbox/errors.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Report_Error;
using toolbox::Res_Type;

using model::OffscreenRef;
using toolbox::Attach_Port_To_Dib;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Draw_Line_To;
using toolbox::Draw_Picture_Transparent;
using toolbox::Draw_Text_In_Rect;
using toolbox::Erase_Rect;
using toolbox::Get_Back_Color;
using toolbox::kMsgPictureMissing;
using toolbox::Move_Pen_To;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Rgb48;
using toolbox::Set_Back_Color;
using toolbox::Set_Fore_Color;
using toolbox::Set_Pen_Size;
using toolbox::Set_Port;

namespace presentation {

namespace {

// Draws a fish's family tree from the ledger into an offscreen picture. The ledger is first walked
// into a tree of nodes and a list of child keys, and picture size and anchor point are then worked
// out from its depth and number of children. Only a tree within the size limit gets a port, into
// which ancestors are drawn recursively upwards and children in one row below. The box pictures
// stay loaded for the length of the drawing, and the caller receives the picture only once it is
// complete.
constexpr Res_Type kPictureType = Four_CC("PICT");
constexpr i16 kFirstTreePicture = 4000;
constexpr size_t kTreePictureCount = 7;
// The order is that of the resource ids: enumerator n is the picture 4000 + n, so the two must
// change together.
enum Tree_Picture : size_t { kFrame, kNotMale, kMale, kExported, kNotExported, kAlive, kNotAlive };

// Layout constants of the tree.
constexpr i32 kRowHeight = 110;
constexpr i32 kColumnUnit = 75;
// Two column units, so neighbouring boxes of 141 pixels keep 9 pixels between them.
constexpr i32 kChildSpacing = 150;
constexpr i32 kMargin = 20;
constexpr i32 kBottomGap = 10;
constexpr i32 kBoxWidth = 141;
constexpr i32 kBoxHeight = 62;
// Half of the free space between two rows: (110 - 62) / 2 = 24. The lines from above and below
// meet there.
constexpr i32 kConnectorGap = (kRowHeight - kBoxHeight) / 2;
// The walk goes one generation past what a picture holds, so that a deeper ancestry is noticed.
constexpr i16 kDeepestWalk = kTreeMostRows + 1;
constexpr u32 kMinutesPerDay = 1440;

// The box's rectangles relative to its top-left corner.
constexpr Rect16 kBoxFrame{0, 20, 60, 141};
// Rect16 lists top, left, bottom, right. The three status pictures make a column 20 pixels wide,
// and the frame begins to its right.
constexpr Rect16 kBoxSex{0, 0, 20, 20};
constexpr Rect16 kBoxExported{20, 0, 40, 20};
constexpr Rect16 kBoxAlive{40, 0, 60, 20};
constexpr Rect16 kBoxHeaderName{12, 60, 24, 140};
constexpr Rect16 kBoxAge{24, 60, 36, 140};
constexpr Rect16 kBoxTankName{36, 60, 48, 140};

constexpr Rgb48 kBlack{0, 0, 0};
constexpr Rgb48 kBlue{0, 0, 65535};
constexpr Rgb48 kRed{65535, 0, 0};
constexpr Rgb48 kGrey{47685, 47685, 47685};

const disk::Fish_Ledger_Entry* find_entry(const Fish_Ledger& ledger, const disk::Ledger_Key& key) {
    return disk::find_ledger_entry(ledger, key);
}

// Recurses through both parents, the fish itself being generation 0. Nodes of generation 6 get no
// parents, so at most 127 nodes are built. A fish reached along two lines gets a node in each.
std::unique_ptr<Tree_Node> build_ancestors(const disk::Ledger_Key& key, const Fish_Ledger& ledger,
                                           i16 generation) {
    const disk::Fish_Ledger_Entry* entry = find_entry(ledger, key);
    // An unknown parent ends its branch here, and the null pointer is what later keeps it from
    // being counted or drawn.
    if (entry == nullptr) return nullptr;
    auto node = std::make_unique<Tree_Node>();
    node->key = key;
    node->sex = entry->sex;
    // Parents past this generation could never be shown; a ledger whose ancestry has no end (a
    // fish named as its own ancestor) stops here too.
    if (generation >= kDeepestWalk) return node;
    const auto next = static_cast<i16>(generation + 1);
    // The ledger entry gives a parent's name and id but no species, so the child's species
    // completes the key.
    node->mother =
        build_ancestors({key.species, entry->mother_name, entry->mother_id}, ledger, next);
    node->father =
        build_ancestors({key.species, entry->father_name, entry->father_id}, ledger, next);
    return node;
}

// One pass over the whole ledger; the order of its entries becomes the order of the boxes from
// left to right.
std::vector<disk::Ledger_Key> find_children(const disk::Ledger_Key& key,
                                            const Fish_Ledger& ledger) {
    std::vector<disk::Ledger_Key> children;
    const disk::Fish_Ledger_Entry* own = find_entry(ledger, key);
    // The fish's own sex decides which parent fields are compared, so a fish with any other sex
    // value has no children here.
    if (own == nullptr || (own->sex != 'M' && own->sex != 'F')) return children;
    const bool male = own->sex == 'M';
    for (const disk::Fish_Ledger_Entry& e : ledger) {
        if (e.key.species != key.species) continue;
        // Id and name must both match; an entry sharing just one of them is not a child.
        const bool parent = male ? e.father_id == key.own_id && e.father_name == key.name
                                 : e.mother_id == key.own_id && e.mother_name == key.name;
        if (parent) children.push_back(e.key);
    }
    return children;
}

i32 power_of_two(i32 exponent) {
    return exponent <= 0 ? 1 : 1 << exponent;
}

Rect16 moved(Rect16 r, i32 left, i32 top) {
    r.top = static_cast<i16>(r.top + top);
    r.bottom = static_cast<i16>(r.bottom + top);
    r.left = static_cast<i16>(r.left + left);
    r.right = static_cast<i16>(r.right + left);
    return r;
}

// Takes horizontal before vertical, the reverse of the top, left order in Rect16.
void line(i32 h1, i32 v1, i32 h2, i32 v2) {
    Move_Pen_To(static_cast<i16>(h1), static_cast<i16>(v1));
    Draw_Line_To(static_cast<i16>(h2), static_cast<i16>(v2));
}

void draw_text(const std::string& text, const Rect16& rect) {
    Draw_Text_In_Rect(text.data(), static_cast<i32>(text.size()), &rect, 0);
}

// The seven box pictures, loaded from the engine file; released with the drawing.
class TreePictures {
  public:
    // 0, or the first picture's loader code.
    i16 load(i16 engine_file) {
        const CurrentResFile current(engine_file);
        for (size_t i = 0; i < kTreePictureCount; ++i) {
            const i16 e =
                Load_Res_By_Id(&handles_[i], kPictureType, static_cast<i16>(kFirstTreePicture + i));
            if (e != 0 || handles_[i] == nullptr) {
                // Clearing the failed slot leaves the destructor only the handles that did load. A
                // null handle without an error code counts as a missing picture.
                handles_[i] = nullptr;
                return e != 0 ? e : kMsgPictureMissing;
            }
        }
        return 0;
    }
    ~TreePictures() {
        for (Mem_Handle h : handles_) {
            if (h != nullptr) Release_Res(h);
        }
    }
    Mem_Handle operator[](size_t i) const { return handles_[i]; }

  private:
    std::array<Mem_Handle, kTreePictureCount> handles_{};
};

// Draws into whichever port is current, so the target must be set before the first call. Every
// place is derived from the geometry's x0 and y0, the bottom centre of the fish's own box.
class TreeDrawing {
  public:
    TreeDrawing(const Fish_Ledger& ledger, const TreePictures& pictures, const Tree_Geometry& g)
        : ledger_(ledger), pictures_(pictures), g_(g) {}

    // Fathers-side first, then mothers-side, then the node's connector and its own box.
    void ancestors(const Tree_Node& node, i16 generation, i32 x) {
        // The bottom edge of this generation's boxes, 110 pixels higher for each step up.
        const i32 y = g_.y0 - kRowHeight * generation;
        if (node.father || node.mother) {
            // The distance halves with each generation so that the branches stay apart. With three
            // generations it is 300, then 150, then 75, which puts the topmost pairs 150 pixels
            // apart.
            const i32 spread = kColumnUnit * power_of_two(g_.generations - generation - 1);
            for (const Tree_Node* parent : {node.father.get(), node.mother.get()}) {
                if (parent == nullptr) continue;
                // Males stand left of their child, every other entry right.
                const i32 side = parent->sex == 'M' ? -1 : 1;
                ancestors(*parent, static_cast<i16>(generation + 1), x + side * spread);
            }
            parent_connector(x, y, spread);
        }
        box(x, y, node.key);
    }

    void children(const std::vector<disk::Ledger_Key>& keys) {
        if (keys.empty()) return;
        const i32 n = static_cast<i32>(keys.size());
        const i32 top = g_.y0 + kRowHeight - kBoxHeight;
        // Centres the row under the fish: three children stand at x0 - 150, x0 and x0 + 150.
        const i32 first = g_.x0 - kColumnUnit * (n - 1);
        Set_Pen_Size(5, 5);
        for (i32 i = 0; i < n; ++i) {
            const i32 centre = first + kChildSpacing * i;
            box(centre, g_.y0 + kRowHeight, keys[static_cast<size_t>(i)]);
            // Needed on every turn, because box() leaves the pen at 1 by 1.
            Set_Pen_Size(5, 5);
            Set_Fore_Color(&kRed);
            line(centre, top - 4, centre, top - kConnectorGap);
            // box() sets no fore colour of its own, so black must be back before the next child's
            // box is drawn.
            Set_Fore_Color(&kBlack);
        }
        Set_Fore_Color(&kRed);
        // The bar lies at y0 + 24, where the stubs of the children end and the line from the fish
        // arrives. With one child it shrinks to a point.
        line(first, top - kConnectorGap, first + kChildSpacing * (n - 1), top - kConnectorGap);
        line(g_.x0, g_.y0, g_.x0, g_.y0 + kConnectorGap);
        Set_Fore_Color(&kBlack);
        Set_Pen_Size(1, 1);
    }

  private:
    // Must get the same spread that placed the parents, or the arms miss their boxes. Both arms
    // are drawn even when just one parent is known.
    void parent_connector(i32 x, i32 y, i32 spread) {
        const i32 top = y - kBoxHeight;
        Set_Pen_Size(5, 5);
        Set_Fore_Color(&kBlue);
        line(x, top - 4, x, top - kConnectorGap);
        const i32 xf = x - spread;
        const i32 xm = x + spread;
        // This is the bottom edge of the parents' row. For y = 400 the box top is 338 and the
        // result 290, which is 400 - 110; the bar lies between them at 314.
        const i32 bottom = top - 2 * kConnectorGap;
        line(xf, bottom, xf, bottom + kConnectorGap);
        line(xm, bottom, xm, bottom + kConnectorGap);
        line(xf, bottom + kConnectorGap, xm, bottom + kConnectorGap);
        Set_Pen_Size(1, 1);
        Set_Fore_Color(&kBlack);
    }

    // The box whose bottom centre is (x, y).
    void box(i32 x, i32 y, const disk::Ledger_Key& key) {
        // Integer division gives 70, so the box runs from x - 70 to x + 71.
        const i32 left = x - kBoxWidth / 2;
        const i32 top = y - kBoxHeight;
        Set_Pen_Size(1, 1);
        const Rect16 frame = moved(kBoxFrame, left, top);
        Draw_Picture_Transparent(pictures_[kFrame], &frame);
        Tree_Node_Info info;
        // The result can be ignored: every key that gets here was found in this same ledger while
        // the tree was built.
        Get_Tree_Node_Info(key, ledger_, info);
        const auto draw = [&](size_t picture, const Rect16& place) {
            const Rect16 r = moved(place, left, top);
            Draw_Picture_Transparent(pictures_[picture], &r);
        };
        // Any sex other than 'M' gets the other picture, and only the exact value 1 counts as
        // exported.
        draw(info.sex == 'M' ? kMale : kNotMale, kBoxSex);
        draw(info.exported == 1 ? kExported : kNotExported, kBoxExported);
        draw(info.alive != 0 ? kAlive : kNotAlive, kBoxAlive);
        // Grey serves the three texts only; the port's own back colour is saved here and put back
        // after them.
        Rgb48 background;
        Get_Back_Color(&background);
        Set_Back_Color(&kGrey);
        draw_text(std::string(info.header_name.view()), moved(kBoxHeaderName, left, top));
        // The age is shown in whole days, rounded down: 4319 minutes give 2, and anything under
        // 1440 gives 0.
        draw_text(std::to_string(info.age / kMinutesPerDay), moved(kBoxAge, left, top));
        draw_text(std::string(info.tank_name.view()), moved(kBoxTankName, left, top));
        Set_Back_Color(&background);
    }

    // All three members are references, so ledger, pictures and geometry must outlive the drawing.
    const Fish_Ledger& ledger_;
    const TreePictures& pictures_;
    const Tree_Geometry& g_;
};

}  // namespace

Family_Tree Build_Family_Tree(const disk::Ledger_Key& key, const Fish_Ledger& ledger) {
    Family_Tree tree;
    tree.root = build_ancestors(key, ledger, 0);
    // Children are kept as keys without nodes, so their own descendants are not followed.
    if (tree.root) tree.children = find_children(key, ledger);
    return tree;
}

// Takes the longer of the two parental lines. A fish with a known mother and a known maternal
// grandfather gives 2, whatever the father's side holds up to that depth.
i16 Count_Generations(const Tree_Node* node) {
    if (node == nullptr) return 0;
    i16 most = 0;
    for (const Tree_Node* parent : {node->mother.get(), node->father.get()}) {
        if (parent != nullptr)
            most = std::max<i16>(most, static_cast<i16>(1 + Count_Generations(parent)));
    }
    return most;
}

Tree_Geometry Tree_Geometry_Of(const Family_Tree& tree) {
    Tree_Geometry g;
    g.generations = Count_Generations(tree.root.get());
    const bool has_children = !tree.children.empty();
    g.rows = static_cast<i16>(g.generations + (has_children ? 1 : 0));
    // Counted wide enough not to overflow for rows past the limit; such a tree is refused.
    i64 columns = i64{1} << std::min<i16>(static_cast<i16>(g.rows + 1), 30);
    // Each child needs two units. A fish with parents and five children has two rows and so 8
    // columns, but the children need 10, which makes the picture 770 wide.
    const i64 child_columns = 2 * static_cast<i64>(tree.children.size());
    if (child_columns > columns) columns = child_columns;
    const i64 width = kColumnUnit * columns + kMargin;
    // Capped before narrowing, so that a huge width cannot wrap round and pass the size check.
    g.width = static_cast<i32>(std::min<i64>(width, INT32_MAX));
    g.height = kRowHeight * g.rows + kBoxHeight + kMargin;
    g.x0 = g.width / 2;
    // With children the fish moves up one row and their boxes take the bottom one. Either way 10
    // pixels stay free below the lowest row and above the highest.
    g.y0 = g.height - kBottomGap - (has_children ? kRowHeight : 0);
    return g;
}

bool Get_Tree_Node_Info(const disk::Ledger_Key& key, const Fish_Ledger& ledger,
                        Tree_Node_Info& out) {
    const disk::Fish_Ledger_Entry* entry = find_entry(ledger, key);
    if (entry == nullptr) return false;
    out.sex = entry->sex;
    out.header_name = entry->header_name;
    out.health = entry->health;
    // The ledger entry's health decides this: only exactly 0 counts as dead.
    out.alive = entry->health != 0 ? 1 : 0;
    out.age = entry->age;
    out.exported = entry->exported;
    out.tank_name = entry->place;
    out.name = entry->key.name;
    out.own_id = entry->key.own_id;
    return true;
}

void Draw_Family_Tree(const disk::Ledger_Key& key, const Fish_Ledger& ledger, i16 engine_file,
                      OffscreenRef& picture) {
    // Emptied first, so that each early return leaves the caller with null.
    picture.reset();
    TreePictures pictures;
    if (pictures.load(engine_file) != 0) {
        Report_Error(kAlertTreeFailed, kTreeCodePicturesMissing, 0);
        return;
    }
    const Family_Tree tree = Build_Family_Tree(key, ledger);
    if (!tree.root) {
        Report_Error(kAlertTreeFailed, kTreeCodeNoEntry, 0);
        return;
    }
    const Tree_Geometry g = Tree_Geometry_Of(tree);
    // Must precede the narrowing to i16 below. Five rows need 75 * 64 + 20 = 4820 pixels and just
    // fit; six would need 9620.
    if (g.width > kTreePictureLimit || g.height > kTreePictureLimit) {
        Report_Error(kAlertTreeTooLarge, kTreeCodeTooLarge, 0);
        return;
    }
    const CurrentPortScope keep;
    Offscreen_Port* made = nullptr;
    const Rect16 bounds{0, 0, static_cast<i16>(g.height), static_cast<i16>(g.width)};
    if (New_Offscreen(&made, 8, &bounds) != 0 || made == nullptr) {
        Report_Error(kAlertTreeFailed, kTreeCodeNoEntry, 0);
        return;
    }
    // From here the port has an owner, so a failed attachment disposes of it on return.
    OffscreenRef drawn(made, &Dispose_Offscreen);
    if (Attach_Port_To_Dib(made) != 0) {
        Report_Error(kAlertTreeFailed, kTreeCodeNoEntry, 0);
        return;
    }
    Set_Port(made);
    // The boxes and lines cover only part of the picture, so the whole of it is cleared first.
    Erase_Rect(&made->port_rect);
    TreeDrawing drawing(ledger, pictures, g);
    drawing.ancestors(*tree.root, 0, g.x0);
    drawing.children(tree.children);
    // Ownership passes to the caller only now, when everything is drawn.
    picture = std::move(drawn);
}

}  // namespace presentation
