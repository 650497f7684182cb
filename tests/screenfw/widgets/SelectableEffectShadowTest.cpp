// The shadowed button: its shadows flatten while it is pressed and hovered, and grow back.
#include "screenfw/widgets/SelectableEffectShadow.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "screenfw/widgets/PagerFixture.h"

using engine::Input;
using engine::Vector2;

namespace {

class ShadowTest : public floe_test::PagerTest {
  protected:
    // The game object owns these three components; each call of Make points them at the newest
    // button's.
    engine::Shadow* shadow = nullptr;
    engine::Button* button = nullptr;
    SelectableEffectShadow* effect = nullptr;

    // A 200 x 100 button at the screen's centre whose image has one shadow.
    void Make(Vector2 base, float fade) {
        auto* image = Box("Button", {0, 0}, {200, 100});
        shadow = image->gameObject().AddComponent<engine::Shadow>();
        shadow->SetEffectDistance(base);
        button = image->gameObject().AddComponent<engine::Button>();
        button->colors.fadeDuration = fade;
        effect = image->gameObject().AddComponent<SelectableEffectShadow>();
        Frames(1);
    }
    Vector2 D() const { return shadow->effectDistance(); }
};

TEST_F(ShadowTest, PointerGesturesMoveTheShadowAsTheTableSays) {
    struct Case {
        const char* what;
        Vector2 base;
        float fade;
        Vector2 held;  // after a press held for 0.1 s
        Vector2 up;    // 0.1 s after the release
    };
    // One positive part in the base is enough to move the whole shadow: {1, -1} goes to {0, 0},
    // while {-1, -1} stays where it is.
    const Case cases[] = {
        {"flattens in the fade time", {2, 2}, 0.1f, {0, 0}, {2, 2}},
        {"x reaches 0, y follows its own line", {1, -1}, 0.1f, {0, 0}, {1, -1}},
        {"no positive part: never moves", {-1, -1}, 0.1f, {-1, -1}, {-1, -1}},
        {"zero offset: never moves", {0, 0}, 0.1f, {0, 0}, {0, 0}},
        {"no fade: jumps", {3, 3}, 0, {0, 0}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.base, c.fade);
        Input::Press({360, 640});
        Frames(6);  // 0.1 s of frames
        EXPECT_NEAR(D().x, c.held.x, 1e-4);
        EXPECT_NEAR(D().y, c.held.y, 1e-4);
        // A zero offset or a zero fade time must not end in a division by zero.
        EXPECT_TRUE(std::isfinite(D().x) && std::isfinite(D().y));
        Input::Release({360, 640});
        // One frame more than the fade's six, so the growing routine has also left upTweens by the
        // check below.
        Frames(7);
        EXPECT_NEAR(D().x, c.up.x, 1e-4);
        EXPECT_NEAR(D().y, c.up.y, 1e-4);
        EXPECT_TRUE(effect->upTweens.empty() && effect->downTweens.empty());
        // The next case puts its button at the same point; switching this one off leaves the press
        // to the new one.
        button->gameObject().SetActive(false);
    }
}

TEST_F(ShadowTest, EnterWithoutAPressMovesNothing) {
    Make({2, 2}, 0.1f);
    effect->OnPointerEnter({});
    EXPECT_TRUE(effect->hovered);
    EXPECT_TRUE(effect->downTweens.empty()) << "the shrinking routine ended on its first step";
    Frames(3);
    EXPECT_EQ(D(), (Vector2{2, 2}));
}

TEST_F(ShadowTest, HalfWayTheShadowIsHalfFlatAndARepeatedPressStartsNoSecondRoutine) {
    Make({2, 2}, 0.1f);
    Input::Press({360, 640});
    Frames(3);  // 0.05 s
    // Three of the six frames: 2 - 2 * 3/6 = 1.
    EXPECT_NEAR(D().x, 1, 1e-4);
    effect->OnPointerDown({});
    EXPECT_EQ(effect->downTweens.size(), 1u);
    Frames(1);
    // The fourth frame of the first routine: 2 - 2 * 4/6 = 0.667. A second routine working on the
    // same shadow could take it off this line.
    EXPECT_NEAR(D().x, 2 - 2 * (4.f / 6.f), 1e-4);
}

TEST_F(ShadowTest, DisablingAndEnablingRestoresEveryBaseOffset) {
    Make({2, 2}, 0.1f);
    Input::Press({360, 640});
    Frames(3);
    EXPECT_LT(D().x, 2);
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    // Compared exactly, since the base is put back at once rather than approached by a fade, and
    // no frame runs in between.
    EXPECT_EQ(D(), (Vector2{2, 2}));
    EXPECT_TRUE(effect->downTweens.empty());
}

}  // namespace
