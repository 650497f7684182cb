/*
 * Checks the fade curve of EffectStar on its own, then that Act shows the lines and hides them
 * again.
 */
#include "specials/EffectStar.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Services.h"

namespace {

class EffectStarTest : public support::ServicesTest {};

TEST_F(EffectStarTest, AlphaRisesThenHoldsThenFollowsTheLastStretch) {
    // The tick is the time left, counting down from 0.1 s. The rise takes the first 0.02 s, so
    // 0.09 is halfway, at 0.5.
    struct Case {
        float tick, alpha;
    } cases[] = {{0.1f, 0}, {0.09f, 0.5f}, {0.08f, 1}, {0.05f, 1}, {0.01f, 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(EffectStar::AlphaAt(c.tick), c.alpha, 1e-4) << c.tick;
}

TEST_F(EffectStarTest, ActShowsTheLinesForATenthOfASecond) {
    auto o = engine::GameObject::Create("Star");
    // The lines must exist before the component is added, or the loops over star->lines could pass
    // without checking anything.
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("line", o.get())->AddComponent<engine::SpriteRenderer>();
    auto* star = o->AddComponent<EffectStar>();
    for (auto* line : star->lines) EXPECT_FALSE(line->activeSelf());
    o->SendMessage("Act");
    EXPECT_FLOAT_EQ(star->angleSpeed, 100);
    EXPECT_GE(star->myAngle, 0);
    EXPECT_LE(star->myAngle, 180);
    EXPECT_FLOAT_EQ(star->lines[2]->transform().localPosition().z, -41);
    Frames(2);
    EXPECT_TRUE(star->lines[0]->activeSelf());
    Frames(6);  // 0.1 s have passed
    for (auto* line : star->lines) EXPECT_FALSE(line->activeSelf());
}

}  // namespace
