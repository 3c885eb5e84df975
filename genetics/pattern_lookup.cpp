// The lookup follows the rules of the table directly: the female ranges, the explicit entries of
// every buildable male code (set by flag, body and band digits; variant by look, shade and
// variant group within a block of ids) and the default for everything else.
#include "genetics/pattern_lookup.h"

#include <algorithm>
#include <array>
#include <span>

namespace genetics {

namespace {

constexpr u16 kDefaultSet = 41;

// A look is named by the digits X Y T of its largest cell, written as one number (302 = X 3,
// Y 0, T 2).
using Look = u16;

struct Digits {
    u32 f, b, m, x, y, t, s;
};

Digits digits_of(u32 code) {
    return {code / 1'000'000, code / 100'000 % 10, code / 10'000 % 10, code / 1'000 % 10,
            code / 100 % 10,  code / 10 % 10,      code % 10};
}

// Whether the code is one of the 5,120 buildable male codes.
bool explicit_entry(u32 code, const Digits& d) {
    if (code >= 2'000'000 || d.b > 3) return false;
    for (u32 digit : {d.m, d.x, d.y, d.t, d.s})
        if (digit > 3) return false;
    return d.x == 0 || d.y == 0 || d.x == d.y;
}

u16 set_of(const Digits& d) {
    if (d.f == 0 && d.s == 3) return std::array<u16, 4>{41, 42, 0, 43}[d.b];
    if (d.m != 0) return static_cast<u16>(16 * d.f + 4 * d.b + d.m);
    if (d.y != 0 && (d.x != 0 || d.t != 0)) return static_cast<u16>(16 * d.f + 4 * d.b + 4);
    return d.f == 0 ? std::array<u16, 4>{37, 44, 38, 46}[d.b]
                    : std::array<u16, 4>{39, 45, 40, 47}[d.b];
}

Look cell_of(const Digits& d) {
    return static_cast<Look>(d.x * 100 + d.y * 10 + d.t);
}

// The look that the cell belongs to, merging cells of one shape by h and T.
Look look_of(const Digits& d) {
    if (d.t == 0 || (d.x == 0 && d.y == 0)) return cell_of(d);
    const u32 h = std::max(d.x, d.y);
    u32 a = 0;
    u32 b = 0;
    if (h == 1 && d.t == 1) {
        a = 1, b = 1;
    } else if (h <= 2 && d.t <= 2) {
        a = 2, b = 2;
    } else if (h <= 2) {
        a = 2, b = 3;
    } else if (d.t <= 2) {
        a = 3, b = 2;
    } else {
        a = 3, b = 3;
    }
    return static_cast<Look>((d.x != 0 ? a * 100 : 0) + (d.y != 0 ? a * 10 : 0) + b);
}

bool has_three(Look cell) {
    return cell / 100 == 3 || cell / 10 % 10 == 3 || cell % 10 == 3;
}

enum class Group { kCommon, kBody0, kBody1, kBody2 };

Group group_of(const Digits& d, Look look) {
    if (d.f == 0) {
        constexpr std::array<Look, 6> kBody1{2, 3, 20, 30, 200, 300};
        const bool listed = std::find(kBody1.begin(), kBody1.end(), look) != kBody1.end();
        return d.b == 1 && listed ? Group::kBody1 : Group::kCommon;
    }
    if (d.b == 0) return Group::kBody0;
    if (d.b == 2) {
        constexpr std::array<Look, 10> kBody2{3, 30, 300, 330, 32, 302, 332, 33, 303, 333};
        const bool listed = d.m == 0
                                ? has_three(look)
                                : std::find(kBody2.begin(), kBody2.end(), look) != kBody2.end();
        if (listed) return Group::kBody2;
    }
    return Group::kCommon;
}

// One block's looks in the order of their ids. In the blocks that mix the common and the body-1
// group, `body1` marks the looks of the body-1 group.
struct BlockLook {
    Look look;
    bool body1 = false;
};

// Flag digit 0: the block of each band digit holds both groups of that band.
constexpr BlockLook kF0M0[] = {
    {11},  {22},      {23},      {32},       {33},       {110},       {220},      {330}, {111},
    {222}, {223},     {332},     {333},      {1},        {2},         {3},        {0},   {10},
    {20},  {30},      {100},     {200},      {300},      {101},       {202},      {203}, {302},
    {303}, {2, true}, {3, true}, {20, true}, {30, true}, {200, true}, {300, true}};
constexpr BlockLook kF0M1[] = {
    {10},  {20},        {30},        {0},       {100},     {200},      {300},     {110}, {220},
    {330}, {101},       {202},       {203},     {302},     {303},      {1},       {2},   {3},
    {111}, {222},       {223},       {332},     {333},     {11},       {22},      {23},  {32},
    {33},  {200, true}, {300, true}, {2, true}, {3, true}, {20, true}, {30, true}};
constexpr BlockLook kF0M2[] = {
    {300, true}, {200, true}, {100}, {30, true}, {20, true}, {10},  {3, true}, {2, true}, {1},
    {330},       {220},       {110}, {33},       {32},       {23},  {22},      {11},      {303},
    {302},       {202},       {203}, {101},      {333},      {223}, {332},     {222},     {111},
    {0},         {300},       {200}, {30},       {20},       {3},   {2}};
constexpr Look kF0M3Common[] = {300, 200, 100, 30,  20,  10,  3,   2,   1, 33,  32,  23,  22,  11,
                                303, 302, 203, 202, 101, 223, 222, 111, 0, 332, 333, 330, 220, 110};
constexpr Look kF0M3Body1[] = {300, 200, 30, 20, 3, 2};

// Flag digit 1.
constexpr Look kM2Order[] = {300, 200, 100, 30,  20,  10,  3,   2,   1,   330, 220, 110, 33,  32,
                             23,  22,  11,  303, 302, 203, 202, 101, 333, 332, 223, 222, 111, 0};
constexpr Look kM1Order[] = {100, 200, 300, 10,  20,  30,  1,   2,   3,   110, 220, 330, 11,  22,
                             23,  32,  33,  101, 202, 203, 302, 303, 111, 222, 223, 332, 333, 0};
constexpr Look kM0Cells[] = {300, 200, 100, 30,  20,  10,  3,   2,   1,   330, 220, 110, 33,  32,
                             23,  22,  11,  303, 302, 203, 202, 101, 333, 332, 223, 222, 111, 0,
                             31,  21,  13,  12,  301, 201, 103, 102, 331, 221, 113, 112};
constexpr Look kM0Body2[] = {300, 30,  3,   330, 33, 32,  31,  303, 302, 301,
                             333, 332, 331, 13,  23, 103, 203, 223, 113};
constexpr Look kM1Body2[] = {300, 30, 3, 330, 32, 33, 302, 303, 332, 333};
constexpr Look kM2Body2[] = {300, 30, 3, 330, 33, 32, 303, 302, 333, 332};

constexpr u16 kNone = kNoColourVariant;

template <class List>
int position_of(const List& list, Look look) {
    const auto it = std::find(std::begin(list), std::end(list), look);
    return it == std::end(list) ? -1 : static_cast<int>(it - std::begin(list));
}
int position_of(std::span<const BlockLook> list, Look look, bool body1) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].look == look && list[i].body1 == body1) return static_cast<int>(i);
    return -1;
}

u16 variant_flag0(const Digits& d, Look look, Group group, u32 shade) {
    const bool body1 = group == Group::kBody1;
    switch (d.m) {
        case 0: {
            // Look 302 of the common group has no shade 0; the run goes on without it.
            const int p = position_of(kF0M0, look, body1);
            const int gap = 3 * position_of(kF0M0, 302, false);
            const int run = 3 * p + static_cast<int>(shade);
            if (run == gap) return kNone;
            return static_cast<u16>(2501 + run - (run > gap ? 1 : 0));
        }
        case 1:
            return static_cast<u16>(2000 + 3 * position_of(kF0M1, look, body1) + shade);
        case 2:
            return static_cast<u16>(87 + 3 * position_of(kF0M2, look, body1) + shade);
        default: {
            if (body1) return static_cast<u16>(200 + 3 * position_of(kF0M3Body1, look) + shade);
            // The run skips 27, which the last look's shade 2 takes.
            constexpr int kSkipped = 27;
            const int run = 3 * position_of(kF0M3Common, look) + static_cast<int>(shade);
            const int id = run >= kSkipped ? run + 1 : run;
            return static_cast<u16>(id == 84 ? kSkipped : id);
        }
    }
}

u16 variant_flag1(const Digits& d, Look look, Group group, u32 shade) {
    if (d.m == 0) {
        // One id per cell.
        if (group == Group::kBody2) return static_cast<u16>(3050 + position_of(kM0Body2, look));
        return static_cast<u16>((group == Group::kBody0 ? 500 : 550) + position_of(kM0Cells, look));
    }
    if (group == Group::kBody2) {
        switch (d.m) {
            case 1:
                return static_cast<u16>(1000 + 3 * position_of(kM1Body2, look) + shade);
            case 2:
                return static_cast<u16>(3500 + 3 * position_of(kM2Body2, look) + shade);
            default:
                // Looks 302 and 303 share 1068-1073 out of order.
                if (look == 302) return std::array<u16, 3>{1068, 1072, 1069}[shade];
                if (look == 303) return std::array<u16, 3>{1071, 1070, 1073}[shade];
                return static_cast<u16>(1050 + 3 * position_of(kM1Body2, look) + shade);
        }
    }
    const bool body0 = group == Group::kBody0;
    switch (d.m) {
        case 1:
            return static_cast<u16>((body0 ? 800 : 900) + 3 * position_of(kM1Order, look) + shade);
        case 2:
            return static_cast<u16>((body0 ? 300 : 400) + 3 * position_of(kM2Order, look) + shade);
        default: {
            const u16 first = body0 ? 600 : 700;
            // Look 000, the last, takes its ids downward.
            if (look == 0) return static_cast<u16>(first + 83 - shade);
            return static_cast<u16>(first + 3 * position_of(kM2Order, look) + shade);
        }
    }
}

u16 variant_of(const Digits& d) {
    if (d.f == 0 && d.s == 3) return kNone;
    if (d.f == 0 && d.m == 0 && d.x == 3 && d.y == 0 && (d.t == 1 || d.t == 2) && d.s == 0)
        return kNone;
    // In the flag-1 blocks of band digit 0 every cell is a look of its own.
    const Look look = d.f == 1 && d.m == 0 ? cell_of(d) : look_of(d);
    const Group group = group_of(d, d.f == 1 && d.m == 0 ? cell_of(d) : look);
    if (d.f == 0) return variant_flag0(d, look, group, d.s);
    const u32 shade = d.m == 0 ? 0 : d.s <= 1 ? 0 : d.s - 1;
    return variant_flag1(d, look, group, shade);
}

}  // namespace

i16 Lookup_Phenotype_Code(u32 code, u16& set, u16& variant) {
    if ((code >= 400'000 && code <= 599'999) || (code >= 1'400'000 && code <= 1'599'999)) {
        set = code < 1'000'000 ? 36 : 35;
        variant = kNone;
        return 0;
    }
    const Digits d = digits_of(code);
    if (!explicit_entry(code, d)) {
        set = kDefaultSet;
        variant = kNone;
        return 0;
    }
    set = set_of(d);
    variant = variant_of(d);
    return 0;
}

}  // namespace genetics
