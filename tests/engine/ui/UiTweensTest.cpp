/*
 * Steps UI tweens frame by frame through the fixture and checks the values halfway and at the end.
 * A tween lasts 0.5 s, which is 30 frames here, and its first frame runs at elapsed 0, so 1 + 15
 * frames give the halfway value under linear easing.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "engine/ui/UiFixture.h"

namespace {

TEST(UiTweens, AnchorPosAndFadeReachTheirEndsOnTime) {
    floe_test::UiFixture f;
    auto* rt = f.Rect("panel", {0, 0}, {100, 100});
    auto* group = rt->gameObject().AddComponent<engine::CanvasGroup>();
    engine::tween::AnchorPos(*rt, {300, -60}, 0.5f)->SetEase(engine::Ease::Linear);
    engine::tween::Fade(*group, 0, 0.5f)->SetEase(engine::Ease::Linear);
    f.t.Frames(1);  // first update at elapsed 0
    f.t.Frames(15);
    EXPECT_NEAR(rt->anchoredPosition.x, 150, 1e-3);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
    EXPECT_NEAR(rt->transform().position().x, 1.5f, 1e-4);  // placed by the same frame's layout
    f.t.Frames(15);
    EXPECT_NEAR(rt->anchoredPosition.y, -60, 1e-4);
    EXPECT_NEAR(group->alpha, 0, 1e-6);
}

TEST(UiTweens, ImagesTakeColourTweens) {
    floe_test::UiFixture f;
    auto* image = f.Box("icon", {0, 0}, {10, 10});
    engine::tween::ColorTo(*image, {0, 0, 1, 0}, 0.5f)->SetEase(engine::Ease::Linear);
    // One starting frame and 15 of the 30 steps: red goes from 1 to 0.5.
    f.t.Frames(16);
    EXPECT_NEAR(image->color().r, 0.5f, 1e-4);
    EXPECT_NEAR(f.Draw().Find("icon")->color.a, 1 - 16 / 30.f, 1e-4);  // drawn one frame on
}

}  // namespace
