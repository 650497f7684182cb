/*
 * Checks the round mesh built from a segment count and an inner radius: zero gives a disc fanned
 * around a centre vertex, a larger value gives a ring of inner and outer vertex pairs. It also
 * checks how the colour setters treat the rim.
 */
#include "modules/tools/PlaneRoundSpotObject.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/Services.h"

namespace {

class PlaneRoundSpotObjectTest : public support::ServicesTest {
  protected:
    // The fields are set before BuildMesh because the mesh is computed from them at that call.
    PlaneRoundSpotObject* Spot(int divide, float inner) {
        auto* spot = engine::GameObject::Create("spot")->AddComponent<PlaneRoundSpotObject>();
        spot->divideCount = divide;
        spot->innerRadius = inner;
        spot->BuildMesh();
        return spot;
    }
};

TEST_F(PlaneRoundSpotObjectTest, DiscFansAroundItsCentre) {
    auto& mesh = *Spot(4, 0)->mesh();
    ASSERT_EQ(mesh.vertices.size(), 5u);
    // The centre comes last, at index 4 for four segments, and the final triangle returns to
    // vertex 0 to close the disc.
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}));
    EXPECT_EQ(mesh.vertices[4], (engine::Vector3{0, 0, 0}));
    // Half a segment off straight up, clockwise: 45 degrees to the right.
    EXPECT_NEAR(mesh.vertices[0].x, 0.70710677f, 1e-6);
    EXPECT_NEAR(mesh.vertices[0].y, 0.70710677f, 1e-6);
    EXPECT_EQ(mesh.colors[4], engine::Color::white);
    EXPECT_EQ(mesh.colors[0], engine::Color::black);
    // The four rim vertices sit on the diagonals of a circle of radius 1, so the width is 2 *
    // 0.7071, about 1.414, and not 2.
    EXPECT_NEAR(mesh.bounds().size.x, 2 * 0.70710677f, 1e-5);  // the whole disc, not its middle
}

TEST_F(PlaneRoundSpotObjectTest, RingClosesOnItsFirstPair) {
    auto& mesh = *Spot(3, 0.5f)->mesh();
    ASSERT_EQ(mesh.vertices.size(), 6u);
    auto t = mesh.GetTriangles(0);
    // Three segments of two triangles with three indices each make 18.
    ASSERT_EQ(t.size(), 18u);
    // Even indices are inner vertices and odd ones outer. The last segment joins pair 4, 5 back to
    // pair 0, 1 instead of adding a duplicate pair.
    EXPECT_EQ(std::vector<int>(t.end() - 6, t.end()), (std::vector<int>{4, 5, 1, 4, 1, 0}));
    EXPECT_NEAR(mesh.vertices[0].Length(), 0.5f, 1e-6);
    EXPECT_NEAR(mesh.vertices[1].Length(), 1.0f, 1e-6);
}

TEST_F(PlaneRoundSpotObjectTest, OuterBlurFadesTheRim) {
    auto* spot = Spot(8, 0);
    spot->SetColorOuterBlur(engine::Color::red);
    EXPECT_EQ(spot->innerColor, engine::Color::red);
    // The rim keeps the red but gets alpha 0, which makes the fade.
    EXPECT_EQ(spot->outerColor, (engine::Color{1, 0, 0, 0}));
    EXPECT_EQ(spot->colorOuterBlur(), engine::Color::red);
    spot->SetColor(engine::Color::blue);
    EXPECT_EQ(spot->outerColor, engine::Color::blue);
}

}  // namespace
