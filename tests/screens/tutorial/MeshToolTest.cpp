#include "screens/tutorial/MeshTool.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/Services.h"

namespace {

using Utils::LineOffset;
using Utils::MeshTool;

class MeshToolTest : public support::ServicesTest {
  protected:
    // Block size 1, rounding radius 0.2, line width 0.1, texture scale 3.
    engine::MeshPtr Outline(const std::vector<Point>& cells, LineOffset outside = LineOffset::Inner,
                            LineOffset inside = LineOffset::Outer) {
        return MeshTool::CreateBoundMeshFromBlocks(cells, 1.0f, 0.f, 0.2f, 0.1f, 3.f, outside, inside);
    }
    // Each traced point is a vertex pair; each right-angled corner becomes five points.
    static size_t Vertices(size_t tracedPoints, size_t rightAngles) {
        return 2 * (tracedPoints + 4 * rightAngles);
    }
};

TEST_F(MeshToolTest, OneCellIsOneClosedSquareWithRoundedCorners) {
    auto mesh = Outline({{0, 0}});
    // The walk (-1,-1) (0,-1) (0,0) (-1,0) (-1,-1): all five points are corners, the first twice.
    EXPECT_EQ(mesh->vertices.size(), Vertices(5, 5));
    EXPECT_EQ(mesh->triangles().size(), (Vertices(5, 5) / 2 - 1) * 6);
    EXPECT_EQ(mesh->uv[0].y, 0.f);  // an outer border: texture rows not flipped
    // Inner band: the edge on the path keeps the sharp corner (-0.5, -0.5) at the three inner
    // points of the first rounded corner.
    for (int k : {1, 2, 3}) EXPECT_EQ(mesh->vertices[2 * k + 1], (engine::Vector3{-0.5f, -0.5f, 0})) << k;
    EXPECT_NE(mesh->vertices[1], (engine::Vector3{-0.5f, -0.5f, 0}));
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(MeshToolTest, ARingGetsAnOuterBandAndAHoleBand) {
    std::vector<Point> ring;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) ring.push_back({x, y});
    auto mesh = Outline(ring);
    const size_t outer = Vertices(13, 5), hole = Vertices(5, 5);
    ASSERT_EQ(mesh->vertices.size(), outer + hole);
    EXPECT_EQ(mesh->uv[outer].y, 1.f);  // the hole's band: texture rows flipped
    // The hole band is Outer: its first vertex of each pair lies on the hole's border.
    EXPECT_EQ(mesh->vertices[outer + 2], (engine::Vector3{0.5f, 0.5f, 0}));
}

TEST_F(MeshToolTest, EmptyRegionsOnTheGridsEdgeAreNotHoles) {
    // A "C": the gap (1,1)-(2,1) reaches the last column.
    auto mesh = Outline({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}});
    size_t flipped = 0;
    for (size_t i = 0; i < mesh->uv.size(); i += 2) flipped += mesh->uv[i].y == 1.f;
    EXPECT_EQ(flipped, 0u);
}

TEST_F(MeshToolTest, CellsTouchingAtACornerAreOneGroup) {
    auto mesh = Outline({{0, 0}, {1, 1}});
    // Through the saddle at (0,0) twice: nine points, every one a corner.
    EXPECT_EQ(mesh->vertices.size(), Vertices(9, 9));
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(MeshToolTest, StraightRunsKeepTheirPoints) {
    auto mesh = Outline({{0, 0}, {1, 0}, {2, 0}}, LineOffset::Outer);
    EXPECT_EQ(mesh->vertices.size(), Vertices(9, 5));
    // (0,-1) on the bottom edge is kept as it is: x 0 * 1 + 0.5, y -1 + 0.5.
    bool kept = false;
    for (size_t i = 0; i < mesh->vertices.size(); i += 2)
        kept |= mesh->vertices[i] == engine::Vector3{0.5f, -0.5f, 0};
    EXPECT_TRUE(kept);
}

TEST_F(MeshToolTest, SeparateGroupsGetABandEach) {
    auto two = Outline({{0, 0}, {4, 3}});
    EXPECT_EQ(two->vertices.size(), 2 * Vertices(5, 5));
    EXPECT_TRUE(Outline({})->vertices.empty());
    EXPECT_TRUE(Outline({{-1, 2}})->vertices.empty());  // off the grid: left out
}

TEST_F(MeshToolTest, BlockSizesPlaceTheCorners) {
    auto mesh = MeshTool::CreateBoundMeshFromBlocks({{1, 1}}, 2.f, 3.f, 0.f, 0.2f, 0.1f, 1.f,
                                                    LineOffset::Inner, LineOffset::Outer);
    // Cell (1,1) of 2 x 3 blocks has its corners at x 1 and 3, y 1.5 and 4.5. The border is walked
    // counter-clockwise, so the Inner band (right of the travel) lies outside the cell, one line
    // width wide.
    EXPECT_NEAR(mesh->bounds().min().x, 0.9f, 0.001f);
    EXPECT_NEAR(mesh->bounds().max().x, 3.1f, 0.001f);
    EXPECT_NEAR(mesh->bounds().min().y, 1.4f, 0.001f);
    EXPECT_NEAR(mesh->bounds().max().y, 4.6f, 0.001f);
}

TEST_F(MeshToolTest, RectangleOutlineUsesTheFivePointCorners) {
    auto mesh = MeshTool::CreateBoundMeshFromRect({0, 0, 2, 1}, 0.1f, 0.2f, 1.f, LineOffset::Centered);
    EXPECT_EQ(mesh->vertices.size(), 2u * 25u);
}

TEST_F(MeshToolTest, PrintDumpsTheGridTopRowFirst) {
    MeshTool::Grid grid(3, 2);
    grid.set(0, 0, 1);
    grid.set(2, 1, 7);
    EXPECT_EQ(MeshTool::Print(grid), "0 0 7 \n1 0 0 \n");
    EXPECT_EQ(MeshTool::Print(MeshTool::Grid(0, 0)), "");
}

}  // namespace
