// The spotlight transition: its fan meshes, and the shaped hole closing over the view and opening.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/locator/DependencyResolverManager.h"
#include "screenfw/director/GUISceneSpotlight.h"
#include "support/TestEngine.h"

namespace {

using OrvModule::SceneDirector::GUISceneSpotlight;

// Rebuilds the expected fan from a few numbers per shape: vertex 0 is the centre, vertices 1 to
// rim go round it step degrees apart, and triangle k joins the centre to vertices k and k+1.
TEST(SpotlightMeshes, FansAroundTheCentreClockwiseFromTheTop) {
    struct Case {
        engine::MeshPtr mesh;
        const char* name;
        int rim;
        float step;
        // Odd rim vertices are the star's points and even ones its notches. The circle and the
        // hexagon use the same radius for both.
        float oddRadius, evenRadius;
    };
    for (const Case& c : std::vector<Case>{{GUISceneSpotlight::GetStarMesh(), "Star Mesh", 10, 36, 1, 0.5f},
                                           {GUISceneSpotlight::GetCircleMesh(), "Circle Mesh", 30, 12, 1, 1},
                                           {GUISceneSpotlight::GetHexagonMesh(), "Hexagon Mesh", 6, 60, 1, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh->name(), c.name);
        ASSERT_EQ(c.mesh->vertices.size(), static_cast<size_t>(c.rim + 1));
        std::vector<int> tris = c.mesh->GetTriangles();
        ASSERT_EQ(tris.size(), static_cast<size_t>(3 * c.rim));
        EXPECT_EQ(c.mesh->vertices[0], (engine::Vector3{0, 0, 0}));
        for (int k = 1; k <= c.rim; ++k) {
            float r = k % 2 == 1 ? c.oddRadius : c.evenRadius;
            // Sine for x and cosine for y put angle 0 at the top and turn clockwise. For the
            // star's vertex 2 the angle is 36 degrees and the radius 0.5, which gives about
            // (0.294, 0.405).
            float a = static_cast<float>(k - 1) * c.step * std::numbers::pi_v<float> / 180;
            engine::Vector3 v = c.mesh->vertices[static_cast<size_t>(k)];
            EXPECT_NEAR(v.x, r * std::sin(a), 1e-5) << k;
            EXPECT_NEAR(v.y, r * std::cos(a), 1e-5) << k;
            size_t t = static_cast<size_t>(3 * (k - 1));
            EXPECT_EQ(tris[t], 0);
            EXPECT_EQ(tris[t + 1], k);
            // The last triangle closes the fan by going back to vertex 1: for the star, k = 10
            // gives 0, 10, 1.
            EXPECT_EQ(tris[t + 2], k == c.rim ? 1 : k + 1);
        }
    }
}

struct Spotlight : ::testing::Test {
    floe_test::TestEngine t;
    // The transition keeps its objects in static members, so the reset before and after a test
    // stops one test from finding the spotlight another one made.
    Spotlight() {
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        GUISceneSpotlight::Reset();
    }
    ~Spotlight() override { GUISceneSpotlight::Reset(); }
    // Valid only once Show has made the spot, because the pointer is not checked.
    static engine::Transform& Spot() { return GUISceneSpotlight::_spot.get_if()->transform(); }
};

TEST_F(Spotlight, ShowClosesTheHoleFromBeyondTheViewAndHideOpensItAndPutsItAway) {
    GUISceneSpotlight::Show(0.5f, "StarSpotlight");
    engine::GameObject* spotlight = GUISceneSpotlight::_spotlight.get_if();
    ASSERT_NE(spotlight, nullptr);
    EXPECT_EQ(spotlight->name(), "spotlightTransition");
    EXPECT_TRUE(spotlight->activeSelf());
    EXPECT_EQ(spotlight->transform().localPosition(), (engine::Vector3{0, 0, -150}));
    auto* mask = GUISceneSpotlight::_spot.get_if()->GetComponent<engine::SpriteMask>();
    EXPECT_EQ(mask->mesh, GUISceneSpotlight::GetStarMesh());

    engine::Camera* cam = GUISceneSpotlight::_cam.get_if()->GetComponent<engine::Camera>();
    engine::Vector3 plane = GUISceneSpotlight::_plane.get_if()->transform().localScale();
    EXPECT_NEAR(plane.x, cam->worldWidth(), 1e-4);
    EXPECT_NEAR(plane.y, cam->worldHeight(), 1e-4);
    // Twice the view's diagonal. The star's notches sit at half its radius, so at this scale they
    // are a full diagonal from the centre, while the corners of the view are only half a diagonal
    // away and the whole view starts inside the hole.
    EXPECT_NEAR(GUISceneSpotlight::amount, 2 * std::hypot(cam->worldWidth(), cam->worldHeight()), 1e-3);
    EXPECT_EQ(Spot().localScale().x, GUISceneSpotlight::amount);

    // Half a second is 30 frames at 60 a second; the extra frame carries the tween past its end.
    t.Frames(31);
    EXPECT_EQ(Spot().localScale().x, 0);  // closed: the view is black
    GUISceneSpotlight::Hide(0.5f, "StarSpotlight");
    t.Frames(15);
    EXPECT_GT(Spot().localScale().x, 0);
    EXPECT_TRUE(spotlight->activeSelf());
    // 31 frames in total since Hide, so the opening has ended. Only now is the object switched
    // off, and the spot is left at scale zero.
    t.Frames(16);
    EXPECT_FALSE(spotlight->activeSelf());
    EXPECT_EQ(Spot().localScale(), (engine::Vector3{0, 0, 0}));

    GUISceneSpotlight::Show(0.5f, "HexagonSpotlight");
    EXPECT_EQ(mask->mesh, GUISceneSpotlight::GetHexagonMesh());
    // The hexagon mesh has a vertex at the top; a turn of 30 degrees puts a flat side there
    // instead.
    EXPECT_EQ(Spot().localEulerAngles().z, 30);
    GUISceneSpotlight::Show(0.5f, "Wipe");  // unknown: the spot stays as it is
    EXPECT_EQ(mask->mesh, GUISceneSpotlight::GetHexagonMesh());
    EXPECT_EQ(GUISceneSpotlight::_spotlight.get_if(), spotlight);  // made once
}

TEST_F(Spotlight, CustomModeUsesTheSpotImageUnderTheSpotlight) {
    GUISceneSpotlight::Show(0.2f, "Custom");
    engine::GameObject* img = GUISceneSpotlight::_spot.get_if();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img, GUISceneSpotlight::_spotImg.get_if());
    EXPECT_EQ(img->parent(), GUISceneSpotlight::_spotlight.get_if());
    EXPECT_EQ(img->transform().localPosition(), (engine::Vector3{0, 0, 5}));
    GUISceneSpotlight::Show(0.2f, "Custom");
    EXPECT_EQ(GUISceneSpotlight::_spot.get_if(), img);  // made once
}

TEST_F(Spotlight, ItsCameraDrawsOnlyThePlaneOverTheSceneWithTheStarCutOut) {
    auto scene = engine::GameObject::Create("scene");
    auto* sceneCam = scene->AddComponent<engine::Camera>();
    // Clears the transition's layer bit from the scene camera's mask. Without this the scene
    // camera could draw the plane as well, and the check on its pass below would fail.
    sceneCam->cullingMask &= ~(1u << GUISceneSpotlight::kTransitionLayer);
    auto thing = engine::GameObject::Create("thing");
    thing->AddComponent<engine::SpriteRenderer>();
    GUISceneSpotlight::Show(0.5f, "StarSpotlight");
    t.Frames(20);  // two thirds closed
    const auto& passes = t.engine.System<engine::RenderSystem>().drawPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].cameraName, sceneCam->gameObject().name());
    EXPECT_TRUE(passes[0].Find("thing"));
    EXPECT_FALSE(passes[0].Find("plane"));  // the scene camera does not see the transition's layer
    const engine::DrawList& top = passes[1];
    EXPECT_EQ(top.cameraName, "cam");
    EXPECT_FALSE(top.Find("thing"));
    const engine::DrawItem* plane = top.Find("plane");
    ASSERT_NE(plane, nullptr);
    engine::Vector3 c = GUISceneSpotlight::_spotlight.get_if()->transform().position();
    // The star mesh has an outer radius of 1, so the spot's scale is the distance from its centre
    // to a point of the star, and the probes below are multiples of it.
    float r = Spot().localScale().x;
    // Makes sure the hole is still clearly open; near zero the three probes would fall together
    // and prove nothing.
    ASSERT_GT(r, 0.5f);
    EXPECT_FALSE(top.Visible(*plane, {c.x, c.y + 0.9f * r}));          // inside the star's top point
    // The offset (0.6, 0.8) has length 1 and lies about 37 degrees from the top, next to the notch
    // at 36 degrees where the star reaches only 0.5. It is as far out as a point of the star and
    // still on the plane.
    EXPECT_TRUE(top.Visible(*plane, {c.x + 0.6f * r, c.y + 0.8f * r}));  // between two points
    EXPECT_TRUE(top.Visible(*plane, {c.x + 1.2f * r, c.y}));             // outside the star
}

}  // namespace
