/*
 * Checks the panel component without a board: its collider and sprite set-up, switching input off
 * and on, completion callbacks and relative moves. MakePanel hands each test a panel that has
 * already been through Reset, and time passes only by running frames, so delayed callbacks can be
 * caught before and after they are due.
 */
#include "board/Panel.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Services.h"

namespace {

using engine::GameObject;

class PanelTest : public support::ServicesTest {
  protected:
    Panel* MakePanel(bool withCollider) {
        auto o = GameObject::Create("Tile");
        // The order of 7 is there to be overwritten: the creation test expects 0.
        GameObject::Create("art", o.get())->AddComponent<engine::SpriteRenderer>()->sortingOrder = 7;
        if (withCollider) o->AddComponent<engine::BoxCollider>();
        o->SetActive(false);
        auto* p = o->AddComponent<Panel>();
        p->Reset();
        return p;
    }
    // Adding a half rounds to the nearest frame instead of cutting off: 0.1 s gives 6.5, so 6
    // frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(PanelTest, CreationAddsTrackerAndACollider) {
    Panel* bare = MakePanel(false);
    ASSERT_NE(bare->BC, nullptr);
    EXPECT_EQ(bare->BC->center, (engine::Vector3{0, 0, 10}));
    EXPECT_NE(bare->PT, nullptr);
    auto* art = bare->gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    EXPECT_EQ(art->sortingLayerName, "GameBoard");
    EXPECT_EQ(art->sortingOrder, 0);

    Panel* made = MakePanel(true);
    // A collider that is already there is adopted and keeps its centre; only one the panel adds
    // itself sits at z 10.
    EXPECT_EQ(made->BC, made->gameObject().GetComponent<engine::BoxCollider>());
    EXPECT_EQ(made->BC->center, (engine::Vector3{0, 0, 0}));
}

TEST_F(PanelTest, ReleaseAndResetSwitchInput) {
    Panel* p = MakePanel(false);
    p->Release();
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->PT->enabled());
    EXPECT_FALSE(p->BC->enabled());
    p->Reset();
    EXPECT_TRUE(p->PT->enabled());
    EXPECT_TRUE(p->BC->enabled());
}

// The board waits on these: every completion arrives, once.
TEST_F(PanelTest, BaseOperationsCompleteOnce) {
    Panel* p = MakePanel(false);
    int delayed = 0, group = 0, animated = 0;
    EXPECT_EQ(p->DestroyPanel(nullptr, 0.3f, [&] { ++delayed; }), 0);
    EXPECT_EQ(p->DestroyGroupPanel(nullptr, [&] { ++group; }), 0);
    p->UpdatePanelAnimation([&] { ++animated; });
    // No frame has run yet, so these two completions arrived inside their calls.
    EXPECT_EQ(group, 1);
    EXPECT_EQ(animated, 1);
    // 15 frames, short of the 0.3 s delay; the next 6 bring it to 21, or 0.35 s.
    Seconds(0.25f);
    EXPECT_EQ(delayed, 0);
    Seconds(0.1f);
    EXPECT_EQ(delayed, 1);
    // Another 60 frames would show a completion that fires again.
    Seconds(1);
    EXPECT_EQ(delayed, 1);
    EXPECT_FLOAT_EQ(p->ShowHitEffect(nullptr, 2), 0);
    EXPECT_EQ(p->DestroyPanel(nullptr, [&] { ++delayed; }), 0);
}

TEST_F(PanelTest, LocalMoves) {
    Panel* p = MakePanel(false);
    p->SetLocalPosition({1, 2, 0});
    // The move is an offset added to the current position: z goes from 0 to -2 while x and y stay.
    p->MoveLocalPosition({0, 0, -2});
    EXPECT_EQ(p->transform().localPosition(), (engine::Vector3{1, 2, -2}));
}

}  // namespace
