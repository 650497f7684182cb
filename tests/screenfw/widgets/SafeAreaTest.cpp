// The safe area's anchors: the whole screen, a notch, banners at either edge while ads run, a
// screen without size, and world bounds of a rect.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "screenfw/KitFixture.h"
#include "screenfw/widgets/SafeArea.h"

namespace {

using OrvModule::Utility::SafeArea;

// Checks the anchors that the safe-area component gives its rect, on a screen of 640 x 960. A test
// builds a panel under the root, sets the advertising state and the screen, runs a frame and reads
// the anchors as fractions of the screen. The last test stands apart and measures the bounds of a
// lone rect.
class SafeAreaTest : public floe_test::KitTest {
  protected:
    engine::RectTransform* rect = nullptr;
    // The flags are set before the first frame runs. Each call overwrites the shared rect pointer,
    // so it refers to the newest panel.
    SafeArea* MakePanel(bool top, bool bottom) {
        auto go = engine::GameObject::Create("Panel", root);
        rect = go->AddComponent<engine::RectTransform>();
        auto* s = go->AddComponent<SafeArea>();
        s->topBanner = top;
        s->bottomBanner = bottom;
        return s;
    }
};

TEST_F(SafeAreaTest, AnchorsFollowTheSafeAreaAndTheBanners) {
    struct Case {
        bool notch, running, top, bottom;
        engine::Vector2 min, max;
    } cases[] = {
        {false, false, false, false, {0, 0}, {1, 1}},
        {false, false, true, true, {0, 0}, {1, 1}},  // banners only count while ads run
        {false, true, false, true, {0, 0.1f}, {1, 1}},
        {false, true, true, false, {0, 0}, {1, 0.9f}},
        {true, false, false, false, {0, 40.f / 960}, {1, 920.f / 960}},
        {true, true, true, true, {0, 136.f / 960}, {1, 824.f / 960}},
    };
    for (const Case& c : cases) {
        if (c.notch)
            engine::Screen::SetSafeArea({0, 40, 640, 880});
        else
            engine::Screen::ClearSafeArea();
        ads->running = c.running;
        // A banner takes 96 / 960 = 0.1 of the height. With the notch it adds to the inset: (40 +
        // 96) / 960 at the bottom and (920 - 96) / 960 at the top.
        ads->bannerPx = 96;
        MakePanel(c.top, c.bottom);
        Frames(1);
        EXPECT_NEAR(rect->anchorMin.y, c.min.y, 1e-5f);
        EXPECT_NEAR(rect->anchorMax.y, c.max.y, 1e-5f);
        EXPECT_NEAR(rect->anchorMin.x, c.min.x, 1e-5f);
        EXPECT_NEAR(rect->anchorMax.x, c.max.x, 1e-5f);
        // Each case starts with a fresh panel; the pointer is stale from here until the next one
        // is made.
        engine::GameObject::DestroyImmediate(&rect->gameObject());
    }
}

TEST_F(SafeAreaTest, FollowsTheAdvertisingStateAndWaitsForAScreen) {
    ads->bannerPx = 96;
    MakePanel(false, true);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0);
    ads->running = true;
    Frames(1);
    EXPECT_NEAR(rect->anchorMin.y, 0.1f, 1e-5f);

    engine::Screen::SetResolution(0, 0);
    ads->running = false;
    Frames(2);
    EXPECT_TRUE(std::isfinite(rect->anchorMin.y));
    EXPECT_NEAR(rect->anchorMin.y, 0.1f, 1e-5f);  // untouched while there is nothing to measure
    // The advertising stopped while the screen had no size, and that change takes effect now: the
    // anchor drops from 0.1 to 0.
    engine::Screen::SetResolution(640, 960);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0);
}

TEST_F(SafeAreaTest, WorldBoundsOfARect) {
    auto go = engine::GameObject::Create("Rect");
    auto* r = go->AddComponent<engine::RectTransform>();
    r->sizeDelta = {4, 2};
    go->transform().SetPosition({1, 1, 0});
    // No canvas or frame does the layout here, so it is applied by hand before the bounds are
    // read.
    r->ApplyLayout();
    engine::Bounds b = OrvModule::Utility::UIRectExtension::GetBounds(*r);
    EXPECT_NEAR(b.size.x, 4, 1e-5f);
    EXPECT_NEAR(b.size.y, 2, 1e-5f);
}

}  // namespace
