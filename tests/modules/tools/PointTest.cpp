/*
 * Checks that a grid point behaves as a plain value: it prints, subtracts, compares and hashes by
 * its two coordinates.
 */
#include "modules/tools/Point.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "support/Services.h"

namespace {

class PointTest : public support::ServicesTest {};

TEST_F(PointTest, ValueSemantics) {
    EXPECT_EQ(Point(3, -2).ToString(), "[3,-2]");
    // The expected 6 is 3 xor 5, binary 011 and 101.
    EXPECT_EQ(Point(3, 5).GetHashCode(), 6);
    EXPECT_EQ(Point(4, 1) - Point(1, 3), Point(3, -2));
    EXPECT_NE(Point(1, 2), Point(2, 1));
    EXPECT_EQ(Point::Empty, Point());
    Point p;
    p.X(7);
    p.Y(-1);
    EXPECT_EQ(p, Point(7, -1));
    std::unordered_set<Point> cells{{1, 2}, {1, 2}, {2, 1}};
    EXPECT_EQ(cells.size(), 2u);
}

TEST_F(PointTest, EqualsReportsNone) {
    Point p(1, 1);
    Point q(1, 1);
    EXPECT_TRUE(p.Equals(&q));
    // A null argument is reported in the log and gives false instead of being dereferenced.
    EXPECT_FALSE(p.Equals(nullptr));
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Point.Equals_:_none"));
}

}  // namespace
