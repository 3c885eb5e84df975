// Rectangle, point and angle arithmetic.
#include <gtest/gtest.h>

#include "toolbox/draw/geometry.h"

using namespace toolbox;

namespace {

// Vertical edges come before horizontal ones, so R(0, 6, 10, 4) has its left edge at 6 and its
// right edge at 4.
Rect16 R(i16 top, i16 left, i16 bottom, i16 right) {
    return {top, left, bottom, right};
}

// Insetting a width of 10 by 6 from both sides leaves left 6 and right 4, and the crossed edges
// are kept as they are. In the second case the right edge would be 32777, past the i16 limit of
// 32767, and the whole rect becomes zero instead of wrapping.
TEST(Geometry, InsetRect_InvertsOrOverflowsToZero) {
    Rect16 r = R(0, 0, 10, 10);
    Inset_Rect(&r, 6, 0);
    EXPECT_EQ(r, R(0, 6, 10, 4));
    r = R(0, 32760, 10, 32767);
    Inset_Rect(&r, -10, 0);
    EXPECT_EQ(r, R(0, 0, 0, 0));
}

TEST(Geometry, IntersectAndUnion) {
    Rect16 out;
    const Rect16 a = R(0, 0, 10, 10);
    const Rect16 b = R(20, 20, 30, 30);
    EXPECT_EQ(Intersect_Rect(&a, &b, &out), 0);
    EXPECT_EQ(out, R(0, 0, 0, 0));
    const Rect16 c = R(5, 5, 15, 15);
    // The result is written over one of the inputs, so the function must not read an edge again
    // after storing it.
    Rect16 same = a;
    EXPECT_NE(Intersect_Rect(&same, &c, &same), 0);
    EXPECT_EQ(same, R(5, 5, 10, 10));
    const Rect16 empty = R(3, 3, 3, 9);
    Union_Rect(&a, &empty, &out);
    EXPECT_EQ(out, a);
    Union_Rect(&empty, &empty, &out);
    EXPECT_EQ(out, R(0, 0, 0, 0));
    Union_Rect(&a, &b, &out);
    EXPECT_EQ(out, R(0, 0, 30, 30));
    EXPECT_EQ(Equal_Rect(&empty, &out), 0);
}

TEST(Geometry, MapRect_ScalesAndSurvivesZeroSizedFrame) {
    Rect16 r = R(10, 10, 20, 20);
    const Rect16 from = R(0, 0, 100, 100);
    const Rect16 to = R(0, 0, 50, 50);
    Map_Rect(&r, &from, &to);
    EXPECT_EQ(r, R(5, 5, 10, 10));
    // The frame has no height, so there is no vertical ratio to divide by. Both vertical edges
    // land on the target's top, 0, while the horizontal ones still scale by 50/100, from 10 and 20
    // to 5 and 10.
    const Rect16 flat = R(7, 0, 7, 100);
    r = R(7, 10, 7, 20);
    Map_Rect(&r, &flat, &to);
    EXPECT_EQ(r, R(0, 5, 0, 10));
}

// Angles are in degrees, clockwise from the top of the rect. On the left half the expected values
// lie one above the exact 270 and 315.
TEST(Geometry, PointToAngle_Table) {
    const Rect16 square = R(0, 0, 100, 100);
    struct Case {
        i16 h, v, angle;
    } cases[] = {{50, 0, 0},  {100, 50, 90}, {50, 100, 180}, {0, 50, 271},
                 {0, 0, 316}, {100, 0, 45},  {50, 50, 0}};  // the centre has no direction
    for (const Case& c : cases) {
        Point16 p;
        Set_Point(&p, c.h, c.v);
        // Starting from -1 shows that an expected 0 was really stored by the call.
        i16 angle = -1;
        Point_To_Angle(&square, Pack_Point(p), &angle);
        EXPECT_EQ(angle, c.angle) << c.h << "," << c.v;
    }
    i16 angle = -1;
    const Rect16 flat = R(0, 0, 0, 10);
    Point_To_Angle(&flat, Pack_Point({0, 5}), &angle);
    EXPECT_EQ(angle, 0);
}

TEST(Geometry, PointsAndFloorMod) {
    Point16 p{3, 4};
    Add_Point(Pack_Point({1, 2}), &p);
    EXPECT_EQ(p, (Point16{4, 6}));
    Subtract_Point(Pack_Point({4, 6}), &p);
    EXPECT_EQ(p, (Point16{0, 0}));
    const Rect16 r = R(0, 0, 2, 2);
    EXPECT_EQ(Point_In_Rect(Pack_Point({1, 1}), &r), 1);
    // A coordinate equal to the far edge is already outside.
    EXPECT_EQ(Point_In_Rect(Pack_Point({2, 1}), &r), 0);
    // The result takes the sign of the divisor, where the % operator would give -1. A divisor of 0
    // gives 0 and does not divide.
    EXPECT_EQ(Floor_Mod(-7, 3), 2);
    EXPECT_EQ(Floor_Mod(7, 3), 1);
    EXPECT_EQ(Floor_Mod(7, 0), 0);
    EXPECT_EQ(Offset_Rect_To_Origin(R(5, 6, 8, 10)), R(0, 0, 3, 4));
}

}  // namespace
