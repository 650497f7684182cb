/*
 * Checks how anchors, pivot, position and size become a rect and a world position, and how the
 * canvas scaler picks its scale. The table tests run the same expectations on several screens: a
 * fixture is built from the screen parameter, rects are added, a layout pass runs and the results
 * are read. Rects are local to their own pivot, while world positions are in units of the camera's
 * view. The scaler's arithmetic and the offset setters are also tested alone, without a layout
 * pass.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiFixture.h"

using engine::RectTransform;
using engine::Vector2;

namespace {

struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    // Size is the anchored span plus `size`, and the origin is minus the pivot times that size.
    // The top bar spans 720 + 0 by 0 + 100, so with pivot (0.5, 1) its rect starts at (-360,
    // -100). Its pivot lies 50 below the top edge: 640 - 50 = 590 units, or 5.9 in the world.
    engine::Rect rect;  // expected, local to the pivot
    Vector2 world;      // expected world position of the pivot
};

// One pixel of a 720x1280 reference is 0.01 world units on any 9:16 screen.
const RectCase kRects[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {-100, -50, 200, 100}, {0.1f, 0.2f}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {0, 0, 100, 50}, {-3.55f, -6.35f}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {-100, -50, 100, 50}, {3.5f, 6.3f}},
    {"stretched with offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {-340, -610, 680, 1220},
     {-0.1f, -0.1f}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 100}, {-360, -100, 720, 100}, {0, 5.9f}},
};

struct Screen {
    int width, height;
    // 0 scales by the width, 1 by the height; values between blend the two.
    float match;
};

class RectTable : public ::testing::TestWithParam<Screen> {};

TEST_P(RectTable, AnchorsPivotAndSizeGiveTheRectAndTheWorldPositionAfterLayout) {
    floe_test::UiFixture f(GetParam().width, GetParam().height, GetParam().match);
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = f.Rect(c.what, c.pos, c.size);
        // Set after the position and size: the expected numbers hold because changing the anchors
        // leaves both fields as they were.
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->pivot = c.pivot;
        f.Layout();
        engine::Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-3);
        EXPECT_NEAR(r.y, c.rect.y, 1e-3);
        EXPECT_NEAR(r.width, c.rect.width, 1e-3);
        EXPECT_NEAR(r.height, c.rect.height, 1e-3);
        EXPECT_NEAR(rt->transform().position().x, c.world.x, 1e-4);
        EXPECT_NEAR(rt->transform().position().y, c.world.y, 1e-4);
    }
}

TEST_P(RectTable, AChildStretchedOverHalfItsParentFollowsIt) {
    floe_test::UiFixture f(GetParam().width, GetParam().height, GetParam().match);
    RectTransform* parent = f.Rect("parent", {10, 20}, {200, 100});
    RectTransform* child = f.Rect("child", {0, 0}, {0, 0}, &parent->gameObject());
    child->SetAnchors({0, 0}, {1, 0.5f});
    child->pivot = {0, 0};
    f.Layout();
    EXPECT_NEAR(child->rect().width, 200, 1e-3);
    EXPECT_NEAR(child->rect().height, 50, 1e-3);
    // The parent's left edge is 10 - 100 = -90 units and its bottom edge 20 - 50 = -30, which is
    // where the child's pivot sits.
    EXPECT_NEAR(child->transform().position().x, -0.9f, 1e-4);
    EXPECT_NEAR(child->transform().position().y, -0.3f, 1e-4);
    auto corners = child->GetWorldCorners();
    // Corner 2 is the top right: -90 + 200 = 110 and -30 + 50 = 20 units.
    EXPECT_NEAR(corners[2].x, 1.1f, 1e-4);
    EXPECT_NEAR(corners[2].y, 0.2f, 1e-4);

    // Moving the parent moves the child at the next pass, not before.
    parent->anchoredPosition = {110, 20};
    // Still the old value: a write to anchoredPosition reaches world positions when a layout pass
    // runs.
    EXPECT_NEAR(child->transform().position().x, -0.9f, 1e-4);
    f.t.Frames(1);
    EXPECT_NEAR(child->transform().position().x, 0.1f, 1e-4);
}

// Both screens are 9:16, so width and height ask for the same scale and the match value must
// change nothing.
INSTANTIATE_TEST_SUITE_P(Screens, RectTable,
                         ::testing::Values(Screen{720, 1280, 0}, Screen{720, 1280, 0.5f}, Screen{720, 1280, 1},
                                           Screen{1080, 1920, 0}, Screen{1080, 1920, 0.5f},
                                           Screen{1080, 1920, 1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // match is written in tenths: 0.5 gives 720x1280_m5.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "_m" + std::to_string(static_cast<int>(info.param.match * 10));
                         });

TEST(CanvasScaler, MatchBlendsWidthAndHeightAndAZeroScreenKeepsTheLastScale) {
    struct Case {
        int w, h;
        float m, scale;
    };
    // At 960 x 1280 the width asks for 4/3 and the height for 1. Halfway is their geometric mean,
    // about 1.155, not the plain average of 1.167.
    const Case cases[] = {
        {720, 1280, 0, 1},     {720, 1280, 1, 1},      {1080, 1920, 0, 1.5f},   {1080, 1920, 0.5f, 1.5f},
        {1080, 1920, 1, 1.5f}, {960, 1280, 0, 4 / 3.f}, {960, 1280, 0.5f, std::sqrt(4 / 3.f)}, {960, 1280, 1, 1},
    };
    for (const Case& c : cases) {
        engine::CanvasScaler s;
        s.matchWidthOrHeight = c.m;
        EXPECT_NEAR(s.Scale(c.w, c.h), c.scale, 1e-5) << c.w << "x" << c.h << " m " << c.m;
    }
    engine::CanvasScaler s;
    // Gives the scaler a scale of 1.5 to remember; one zero dimension is then enough to fall back
    // on it.
    s.Scale(1080, 1920);
    EXPECT_FLOAT_EQ(s.Scale(0, 0), 1.5f);
    EXPECT_FLOAT_EQ(s.Scale(1080, 0), 1.5f);
}

TEST(CanvasScaler, TheCanvasSpansTheScreenInReferenceUnits) {
    floe_test::UiFixture f(960, 1280, 0);
    RectTransform* corner = f.Rect("corner", {5, 5}, {10, 10});
    corner->SetAnchors({0, 0}, {0, 0});
    corner->pivot = {0, 0};
    f.Layout();
    // Matching the width gives a scale of 4/3, so the canvas is 960 / (4/3) = 720 by 1280 / (4/3)
    // = 960 units.
    EXPECT_NEAR(f.canvas->rectTransform().rect().width, 720, 1e-3);
    EXPECT_NEAR(f.canvas->rectTransform().rect().height, 960, 1e-3);
    // 4.8 world units left of the centre is the screen's edge; 5 units are 5 * 4/3 pixels.
    EXPECT_NEAR(corner->transform().position().x, -4.8f + 0.05f * 4 / 3.f, 1e-4);
    // The bottom edge is at -6.4 as on the 9:16 screens; just the horizontal extent follows the
    // screen's shape.
    EXPECT_NEAR(corner->transform().position().y, -6.4f + 0.05f * 4 / 3.f, 1e-4);
}

TEST(RectTransform, OffsetsAreTheCornersDistancesFromTheirAnchors) {
    floe_test::UiFixture f;
    RectTransform* rt = f.Rect("r", {0, 0}, {0, 0});
    rt->Stretch();
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Size is the max offset minus the min offset: -30 - 10 and -40 - 20. With a centred pivot the
    // position is their average, (-10, -10).
    EXPECT_EQ(rt->sizeDelta, (Vector2{-40, -60}));
    EXPECT_EQ(rt->anchoredPosition, (Vector2{-10, -10}));
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
}

}  // namespace
