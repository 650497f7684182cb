// The default popup animation: the curtain fades to its alpha, the root pops 0 -> 1.02 -> 0.995 -> 1
// over the open time, and the close moves nothing and takes one frame.
#include "screenfw/DefaultAnimation.h"

#include <gtest/gtest.h>

#include "screenfw/AnimationFixture.h"

namespace {

using namespace screen_test;

// Adds nothing to AnimationTest; the 0.01 s step set there is what turns the times in these tests
// into whole frame numbers.
class DefaultAnimationTest : public AnimationTest {};

TEST_F(DefaultAnimationTest, TheCurtainDarkensAndTheRootPopsUpWithAnOvershoot) {
    engine::GameObject* parent = PopupParentObject();
    Popup p = MakePopup("A", parent);
    // The animation is attached and given its references while the popup parent is still inactive;
    // Register wakes the parent afterwards.
    auto* animation = p.object->AddComponent<DefaultAnimation>();
    animation->_curtain = p.curtain;
    animation->_root = p.root;
    Register(parent);
    ASSERT_TRUE(PopupManager::Show("A"));
    EXPECT_EQ(p.curtain->color().a, 0.f);
    EXPECT_EQ(p.root->transform().localScale().x, 0.f);
    struct Sample {
        double seconds;
        float curtainAlpha;
        float scale;
    };
    // The scale reaches a turning point or its end at these times, while the curtain has its full
    // 0.75 by the first and must hold it.
    const Sample samples[] = {{0.12, 0.75f, 1.02f}, {0.20, 0.75f, 0.995f}, {0.25, 0.75f, 1.f}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Adding 0.5 rounds to the nearest frame, so 0.12 gives 1 + 12 = 13 even if the product
        // falls just under 12. The samples land on frames 13, 21 and 26, and the loop steps the
        // differences 13, 8 and 5.
        const int at = 1 + static_cast<int>(s.seconds * 100 + 0.5);
        Frames(at - frame);
        frame = at;
        SCOPED_TRACE(s.seconds);
        EXPECT_NEAR(p.curtain->color().a, s.curtainAlpha, 1e-4);
        EXPECT_NEAR(p.root->transform().localScale().x, s.scale, 1e-4);
    }
    EXPECT_EQ(p.curtain->color().r, 0.f) << "black";
    Frames(1);
    EXPECT_FALSE(PopupManager::IsChanging());
    // Closing waits one frame and moves nothing.
    PopupManager::Close();
    EXPECT_TRUE(PopupManager::IsChanging());
    Frames(1);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(p.root->transform().localScale().x, 1.f);
    EXPECT_FALSE(p.object->activeSelf());
}

TEST_F(DefaultAnimationTest, WithoutACurtainOnlyThePopUpRunsForTheWholeOpenTime) {
    engine::GameObject* parent = PopupParentObject();
    Popup p = MakePopup("A", parent);
    // Opening with a curtain would set its alpha to 0, so white at the end shows that an unset
    // _curtain leaves the image alone.
    p.curtain->SetColor({1, 1, 1, 1});
    p.object->AddComponent<DefaultAnimation>()->_root = p.root;
    Register(parent);
    ASSERT_TRUE(PopupManager::Show("A"));
    Frames(26);  // 0.25 s in: the last scale tween ends
    EXPECT_TRUE(PopupManager::IsChanging());
    Frames(1);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(p.curtain->color(), engine::Color::white) << "not touched";
}

}  // namespace
