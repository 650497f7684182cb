// The scale animation: the root grows from its start scale (fading in when asked) and, with the
// default close time of 0, shrinks to its end scale at once and stays there; the group it added
// for fading is back at full opacity after closing.
#include "screenfw/ScaleAnimation.h"

#include <gtest/gtest.h>

#include "screenfw/AnimationFixture.h"

namespace {

using namespace screen_test;

class ScaleAnimationTest : public AnimationTest {};

TEST_F(ScaleAnimationTest, OpensFromTheStartScaleAndWithNoCloseTimeEndsAtTheEndScale) {
    engine::GameObject* parent = PopupParentObject();
    Popup p = MakePopup("S", parent);
    auto* scale = p.object->AddComponent<ScaleAnimation>();
    scale->_root = p.root;
    scale->_curtain = p.curtain;
    scale->_inFadeRoot = true;
    Register(parent);
    ASSERT_TRUE(PopupManager::Show("S"));
    ASSERT_TRUE(scale->canvasGroup) << "added for the fade";
    EXPECT_EQ(scale->canvasGroup->alpha, 0.f);
    EXPECT_EQ(p.root->transform().localScale().x, 0.f);
    Frames(27);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_NEAR(p.root->transform().localScale().x, 1.f, 1e-4);
    EXPECT_NEAR(scale->canvasGroup->alpha, 1.f, 1e-4);
    EXPECT_NEAR(p.curtain->color().a, 0.75f, 1e-4);
    PopupManager::Close();
    Frames(2);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(p.root->transform().localScale(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(scale->canvasGroup->alpha, 1.f);
}

}  // namespace
