// The aspect correction of GUIAnchor2: each anchor row, the scale kinds, the cases that change
// nothing, and a screen without size.
#include <gtest/gtest.h>

#include "screenfw/KitFixture.h"
#include "screenfw/widgets/GUIAnchor2.h"

namespace {

using Scale = GUIAnchor2::eScaleType;

// Checks how GUIAnchor2 moves or scales a widget when the camera's aspect differs from the design
// aspect. The screen's size and orientation must be set before Make, because the correction runs
// as the widget is activated and the tests read the transform with no frame in between. Widgets
// start at (1, 2, 0) by default, so an axis left alone still reads 1 or 2.
class GUIAnchor2Test : public floe_test::KitTest {
  protected:
    // Made inactive so the fields are set before it wakes.
    GUIAnchor2* Make(GUIAnchor2::Anchor anchor, Scale scale = Scale::NONE, engine::Vector3 at = {1, 2, 0}) {
        auto go = engine::GameObject::Create("Widget", root);
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* g = go->AddComponent<GUIAnchor2>();
        g->viewCamera = engine::Ref<engine::Camera>(camera);
        g->anchor = anchor;
        g->scale = scale;
        go->SetActive(true);
        return g;
    }
};

TEST_F(GUIAnchor2Test, EachAnchorRowOnANarrowerCamera) {
    // 540 x 960: aspect 0.5625 against the portrait design 0.6667; o = 4.8, camera at x = 0.
    engine::Screen::SetResolution(540, 960);
    // The half widths are 4.8 * 0.6667 = 3.2 by design and 4.8 * 0.5625 = 2.7 on this camera, so
    // the side edges lie 0.5 further in.
    const float a = 0.6666667f, ca = 0.5625f, o = 4.8f;
    // The flags are left, right, top, bottom. Left alone moves x from 1 to 1.5 and right alone to
    // 0.5, while both scale it to 0.84. Top alone raises y by 0.185 * 4.8 = 0.89 and bottom alone
    // lowers it by as much, while both scale it to 2.37. No flag leaves the position as it is.
    struct Case {
        GUIAnchor2::Anchor anchor;
        float x, y;
    } cases[] = {
        {{true, true, false, false}, 1 * ca / a, 2},
        {{true, false, false, false}, o * (a - ca) + 1, 2},
        {{false, true, false, false}, 1 - o * (a - ca), 2},
        {{false, false, true, true}, 1, 2 * a / ca},
        {{false, false, true, false}, 1, (a / ca - 1) * o + 2},
        {{false, false, false, true}, 1, 2 - (a / ca - 1) * o},
        {{false, false, false, false}, 1, 2},
    };
    for (const Case& c : cases) {
        GUIAnchor2* g = Make(c.anchor);
        EXPECT_NEAR(g->transform().position().x, c.x, 1e-4f);
        EXPECT_NEAR(g->transform().position().y, c.y, 1e-4f);
        EXPECT_FLOAT_EQ(g->designAspect(), a);
    }
}

TEST_F(GUIAnchor2Test, ScaleKinds) {
    engine::Screen::SetResolution(540, 960);
    // k is 0.84375 and its inverse about 1.185. The ORTH kinds use the inverse, and ORTH_HORIZON
    // applies it to y, not x.
    const float k = 0.5625f / 0.6666667f;
    struct Case {
        Scale scale;
        engine::Vector3 expected;
    } cases[] = {{Scale::ALL, {k, k, k}},
                 {Scale::HORIZON, {k, 1, 1}},
                 {Scale::ORTH_ALL, {1 / k, 1 / k, 1 / k}},
                 {Scale::ORTH_HORIZON, {1, 1 / k, 1}}};
    for (const Case& c : cases) {
        GUIAnchor2* g = Make({}, c.scale);
        engine::Vector3 s = g->transform().localScale();
        EXPECT_NEAR(s.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(s.y, c.expected.y, 1e-4f);
    }
}

TEST_F(GUIAnchor2Test, CasesThatChangeNothing) {
    // The second case has aspect 0.5625, under its minimum of 0.6. The last two would give an
    // aspect of zero or a division by zero, so they must be turned away before any arithmetic
    // reaches the transform.
    struct Case {
        int w, h;
        GUIAnchor2::Range range;
    } cases[] = {{640, 960, {0, 2}},    // the design aspect itself
                 {540, 960, {0.6f, 2}},  // at or below range.min
                 {0, 960, {0, 2}},       // a minimised window
                 {960, 0, {0, 2}}};
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        auto go = engine::GameObject::Create("Widget", root);
        go->SetActive(false);
        go->transform().SetPosition({1, 2, 0});
        auto* g = go->AddComponent<GUIAnchor2>();
        g->viewCamera = engine::Ref<engine::Camera>(camera);
        // Left and top together, so a correction that should not happen would show on both axes.
        g->anchor = {true, false, true, false};
        g->range = c.range;
        go->SetActive(true);
        // Compared exactly: the position must be untouched, not recomputed to nearly the same
        // value.
        EXPECT_EQ(go->transform().position(), (engine::Vector3{1, 2, 0})) << c.w << "x" << c.h;
    }
    EXPECT_EQ((GUIAnchor2::Range{0, 2}).ToString(), "min(0), max(2)");
}

TEST_F(GUIAnchor2Test, ALandscapeCameraWithAPortraitDesignAndTheWiderCase) {
    // 1707 x 960 (1.78) while the screen is held portrait: treated as 0.5625, narrower than 0.6667.
    engine::Screen::SetResolution(1707, 960);
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    // The aspect is inverted to match the portrait orientation: 960 / 1707 = 0.5624, which puts
    // the top anchor at about 2.89.
    const float ca = 960.f / 1707, a = 0.6666667f;
    GUIAnchor2* top = Make({false, false, true, false});
    EXPECT_FLOAT_EQ(top->designAspect(), a);
    EXPECT_NEAR(top->transform().position().y, (a / ca - 1) * 4.8f + 2, 1e-3f);

    // Turned with the window (landscape): design 1.5, the camera is wider, only x moves.
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
    GUIAnchor2* g = Make({false, false, true, false});
    // The landscape design is the portrait one inverted, 1 / 0.6667 = 1.5. At 1.778 the camera is
    // wider than that, so the top anchor keeps its height.
    EXPECT_FLOAT_EQ(g->designAspect(), 1.5f);
    EXPECT_EQ(g->transform().position(), (engine::Vector3{1, 2, 0}));
    GUIAnchor2* left = Make({true, false, false, false});
    // On a wider camera the left edge lies further out, so x falls: 4.8 * (1.5 - 1.778) + 1 is
    // about -0.335.
    EXPECT_NEAR(left->transform().position().x, 4.8f * (1.5f - 1707.f / 960) + 1, 1e-3f);
}

}  // namespace
