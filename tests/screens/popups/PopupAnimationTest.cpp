// The game's popup animation: where the dialog starts and leaves for each edge, the mask's two
// opacities, RANDOM drawn for every opening and closing, the late parts' pop, and a closing too
// short for the mask's pause.
#include "screens/popups/PopupAnimation.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Vector2;
using DIRECTION = PopupAnimation::DIRECTION;
using popups_test::PopupsTest;

// Steps popups through opening and closing a few frames at a time and reads the dialog's offset,
// the mask's opacity and the late parts' scale on the way. Created opens and closes the popup once
// so that its measurements exist; Animation only fetches the component, for tests that open it
// themselves. Tests that look at the opening motion call PopupManager::Show, since Open runs on
// until the popup is at rest.
class PopupAnimationTest : public PopupsTest {
  protected:
    PopupAnimation* Animation(const std::string& popup) { return Get<PopupAnimation>(popup); }
    float MaskAlpha(PopupAnimation* a) { return a->maskImage->color().a; }
    Vector2 RootAt(PopupAnimation* a) { return a->_root->anchoredPosition; }
    // Measured on creation, which is its first opening.
    PopupAnimation* Created(const std::string& popup) {
        Open(popup);
        PopupManager::Close();
        Settle();
        return Animation(popup);
    }
};

TEST_F(PopupAnimationTest, CreationMeasuresTheScreenAndTheRoomAroundTheCard) {
    PopupAnimation* a = Created("QuitPopup");
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    EXPECT_EQ(a->pixelSize, (Vector2{w, h}));
    // Half the height the card leaves free: on a screen 1366 high it would be (1366 - 480) / 2 =
    // 443.
    EXPECT_FLOAT_EQ(a->startPosition.y, (h - 480) * 0.5f) << "the quit card is 480 high";
    EXPECT_EQ(a->startAlpha, 0.2f);
    EXPECT_EQ(a->endAlpha, 0.8f);
}

TEST_F(PopupAnimationTest, TargetPositionsPerDirection) {
    PopupAnimation* a = Created("QuitPopup");
    const float h = a->startPosition.y, W = a->pixelSize.x, H = a->pixelSize.y;
    ASSERT_GT(W, 0);
    struct Case {
        DIRECTION direction;
        bool full;
        Vector2 at;
    };
    // h is the room beside the card and H the full screen height: the full flag picks between them
    // for UP and DOWN, while LEFT uses the width either way. The cast 9 matches no edge and gives
    // no offset.
    const Case cases[] = {
        {DIRECTION::LEFT, true, {-W, 0}},  {DIRECTION::RIGHT, true, {W, 0}},
        {DIRECTION::UP, true, {0, h}},     {DIRECTION::DOWN, true, {0, -h}},
        {DIRECTION::UP, false, {0, H}},    {DIRECTION::DOWN, false, {0, -H}},
        {DIRECTION::LEFT, false, {-W, 0}}, {static_cast<DIRECTION>(9), true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction) * 10 + c.full);
        EXPECT_EQ(a->GetTargetPosition(c.direction, c.full), c.at);
    }
}

TEST_F(PopupAnimationTest, DefaultsComeDownFromAboveAndLeaveUpwardsWhileTheMaskFades) {
    PopupAnimation* a = Created("QuitPopup");
    ASSERT_TRUE(PopupManager::Show("QuitPopup"));
    EXPECT_EQ(RootAt(a), (Vector2{0, a->startPosition.y}));
    EXPECT_FLOAT_EQ(MaskAlpha(a), 0.2f);
    EXPECT_TRUE(WasPlayed("popup_in"));
    Seconds(0.3);
    EXPECT_TRUE(PopupManager::IsChanging());
    Seconds(0.1);
    Settle();
    EXPECT_EQ(RootAt(a), (Vector2{0, 0}));
    EXPECT_NEAR(MaskAlpha(a), 0.8f, 1e-4);

    PopupManager::Close();
    EXPECT_TRUE(WasPlayed("popup_out"));
    // 0.18 s rounds to 11 frames, 0.183 s, still inside the mask's pause; the next 6 make 0.283 s,
    // when the mask is fading and the dialog has turned upwards.
    Seconds(0.18);
    EXPECT_NEAR(MaskAlpha(a), 0.8f, 1e-4) << "the mask waits 0.2 s";
    EXPECT_LT(RootAt(a).y, 0) << "in-back dips first";
    Seconds(0.1);
    EXPECT_GT(RootAt(a).y, 0) << "then leaves upwards";
    EXPECT_LT(MaskAlpha(a), 0.8f);
    Seconds(0.2);
    Settle();
    EXPECT_FALSE(IsOpen("QuitPopup"));
    EXPECT_EQ(RootAt(a), (Vector2{0, 0})) << "at rest for the next opening";
    EXPECT_FLOAT_EQ(MaskAlpha(a), 0.8f);
}

TEST_F(PopupAnimationTest, ALightBackgroundUsesTheLightMask) {
    PopupAnimation* a = Created("QuitPopup");
    a->isLightBg = true;
    // The component has already been set up without the flag, so Awake is called again to pick the
    // opacities for a light background.
    a->Awake();
    EXPECT_EQ(a->startAlpha, 0.f);
    EXPECT_EQ(a->endAlpha, 0.3f);
    Open("QuitPopup");
    EXPECT_NEAR(MaskAlpha(a), 0.3f, 1e-4);
}

TEST_F(PopupAnimationTest, RandomDrawsAnEdgeForEveryOpeningAndClosing) {
    PopupAnimation* a = Animation("QuitPopup");
    a->_inDirection = DIRECTION::RANDOM;
    a->_outDirection = DIRECTION::RANDOM;
    std::set<std::pair<float, float>> starts;
    std::set<std::pair<float, float>> ends;
    // Sixteen rounds give each of the four edges many chances; the fixture seeds UniformRandom the
    // same way for each test, so draws from it repeat.
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(PopupManager::Show("QuitPopup"));
        starts.insert({RootAt(a).x, RootAt(a).y});
        Settle();
        PopupManager::Close();
        // Stops in the middle of the closing, as the dialog is back at (0, 0) once settled. Only
        // the sign of each axis is kept, so the distance covered does not matter: a dialog left of
        // centre gives (-1, 0).
        Frames(12);
        ends.insert({RootAt(a).x > 0   ? 1.f
                     : RootAt(a).x < 0 ? -1.f
                                       : 0.f,
                     RootAt(a).y > 0   ? 1.f
                     : RootAt(a).y < 0 ? -1.f
                                       : 0.f});
        Settle();
    }
    EXPECT_EQ(starts.size(), 4u) << "all four edges came up";
    EXPECT_EQ(ends.size(), 4u);
}

TEST_F(PopupAnimationTest, LatePartsGrowFromHalfWayToAfterTheDialogHasArrived) {
    PopupAnimation* a = Animation("ReadyPopup");
    ASSERT_FALSE(a->lateAppearObjs.empty());
    engine::Transform& part = a->lateAppearObjs[0]->transform();
    ASSERT_TRUE(PopupManager::Show("ReadyPopup", engine::Value(0)));
    EXPECT_EQ(part.localScale().x, 0.f);
    Frames(10);  // 0.167 s
    EXPECT_EQ(part.localScale().x, 0.f);
    Frames(2);  // 0.2 s
    EXPECT_GT(part.localScale().x, 0.f);
    Frames(12);  // 0.4 s
    EXPECT_FLOAT_EQ(part.localScale().x, 1.f);
    Settle();
    PopupManager::Close();
    Settle();
    // A quick opening shows the routine does not wait for them: arrived at 0.1 s, grown at 0.25 s.
    a->_inDuration = 0.1f;
    // Growth starts at half of _inDuration and takes 0.2 s: 0.05 + 0.2 = 0.25 s here, against 0.2
    // + 0.2 = 0.4 s above.
    ASSERT_TRUE(PopupManager::Show("ReadyPopup", engine::Value(0)));
    Frames(9);  // 0.15 s
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_NE(part.localScale().x, 1.f) << "still popping";
    Frames(9);
    EXPECT_FLOAT_EQ(part.localScale().x, 1.f);
}

TEST_F(PopupAnimationTest, AClosingShorterThanTheMaskPauseClearsTheMaskAtOnce) {
    PopupAnimation* a = Animation("QuitPopup");
    a->_outDuration = 0.1f;
    Open("QuitPopup");
    PopupManager::Close();
    // The fade would be left with 0.1 - 0.2 = -0.1 s, so the mask goes straight to its start
    // opacity, before a frame has run.
    EXPECT_FLOAT_EQ(MaskAlpha(a), 0.2f);
    Frames(1);
    EXPECT_FLOAT_EQ(MaskAlpha(a), 0.2f) << "no fade with a negative time";
    Settle();
    EXPECT_FALSE(IsOpen("QuitPopup"));
}

}  // namespace
