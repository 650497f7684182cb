#include "specials/DashBound.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "support/Services.h"

namespace {

class DashBoundTest : public support::ServicesTest {};

TEST_F(DashBoundTest, OutlinesTheCellsAtTheCellSizeAndReplacesTheOldMesh) {
    auto o = engine::GameObject::Create("Bound");
    auto* bound = o->AddComponent<DashBound>();
    bound->blockScale = 2;
    bound->SetBlockPositions({{0, 0}, {1, 0}});
    auto first = bound->mesh;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bound->Renderer()->mesh(), first);
    EXPECT_EQ(bound->Renderer()->sortingLayerName, "GameBoard");
    EXPECT_EQ(bound->Renderer()->sortingOrder, 2);
    // Two cells side by side, each 0.921 x 1 cells of size 2, with the line (0.15 x 2) outside.
    auto b = bound->Renderer()->bounds();
    EXPECT_NEAR(b.size.x, 2 * 2 * 0.92105263f + 2 * 0.3f, 0.01);  // rounded corners shave a little
    EXPECT_NEAR(b.size.y, 2 + 2 * 0.3f, 0.01);

    bound->SetBlockPositions({{0, 0}});
    EXPECT_NE(bound->mesh, first);
    EXPECT_EQ(bound->Renderer()->mesh(), bound->mesh);
}

TEST_F(DashBoundTest, AnimatedDashesRunOneTextureWidthASecond) {
    auto o = engine::GameObject::Create("Bound");
    auto* bound = o->AddComponent<DashBound>();
    bound->SetBlockPositions({{0, 0}});
    bound->Renderer()->SetSharedMaterial(std::make_shared<engine::Material>("dash"));
    bound->AnimateTex();
    Frames(16);
    float x = bound->Renderer()->sharedMaterial()->mainTextureOffset().x;
    EXPECT_NEAR(x, -16.f / 60, 1e-4);  // minus the game time at the last frame's start
    Frames(60);
    EXPECT_NEAR(bound->Renderer()->sharedMaterial()->mainTextureOffset().x, x, 1e-4);  // wraps each second
}

}  // namespace
