// The fade transition as the page change's transition: the screen darkens over half the time on a
// canvas drawn over the popups, the pages swap while it is dark, then it clears; no duration ends
// at once instead of stalling the change.
#include "screenfw/FadeTransition.h"

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "screenfw/AnimationFixture.h"

namespace {

using namespace screen_test;

class FadeTransitionTest : public AnimationTest {};

TEST_F(FadeTransitionTest, APageChangeFadesOutAndInOverTheOpenPopups) {
    Pages({"A", "B"});
    engine::GameObject* parent = PopupParentObject();
    MakePopup("P", parent);
    Register(parent);
    PageManager::Change("A");
    ASSERT_TRUE(PopupManager::Show("P"));
    auto fade = std::make_shared<FadeTransition>(0.5f);
    PageManager::Transition(fade);
    PageManager::Change("B");
    engine::Canvas* canvas = fade->FadeCanvas();
    EXPECT_EQ(canvas->gameObject().name(), "[FadeTransition]");
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingOrder, 1000);
    EXPECT_TRUE(canvas->gameObject().activeSelf());
    Frames(13);  // 0.13 s of the 0.25 s half
    EXPECT_NEAR(fade->FadeImage()->color().a, 0.13f / 0.25f, 1e-4);
    // Drawn after the popup's panel.
    const engine::DrawList& list = Engine().System<engine::RenderSystem>().drawList();
    int panel = -1, image = -1;
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (list.items[i].objectName == "Panel") panel = static_cast<int>(i);
        if (list.items[i].objectName == "Image") image = static_cast<int>(i);
    }
    ASSERT_GE(panel, 0);
    ASSERT_GE(image, 0);
    EXPECT_GT(image, panel);
    EXPECT_EQ(Page(), "A");
    Frames(14);  // dark at 0.25 s; the pages swap in the frame after
    EXPECT_EQ(Page(), "B");
    EXPECT_TRUE(canvas->gameObject().activeSelf());
    EXPECT_NEAR(fade->FadeImage()->color().a, 1.f, 0.05f);
    Frames(30);
    EXPECT_FALSE(PageManager::IsChanging());
    EXPECT_FALSE(canvas->gameObject().activeSelf());
    EXPECT_EQ(TakeJournal(), (Lines{"A:WillEnter(null)+", "A:DidEnter(null)+", "P:WillEnter(null)-", "P:DidEnter(null)+",
                                    "A:WillLeave+", "A:DidLeave+", "B:WillEnter(null)+", "B:DidEnter(null)+"}));
}

TEST_F(FadeTransitionTest, TheColourCanChangeAndNoDurationEndsAtOnce) {
    Pages({"A", "B"});
    auto fade = std::make_shared<FadeTransition>(0.f);
    fade->FadeColor(engine::Color::white);
    EXPECT_EQ(fade->FadeImage()->color(), (engine::Color{1, 1, 1, 0}));
    PageManager::Transition(fade);
    PageManager::Change("A");
    Frames(3);
    EXPECT_EQ(Page(), "A");
    EXPECT_FALSE(PageManager::IsChanging()) << "no duration must not stall the change";
}

}  // namespace
