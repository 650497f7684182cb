// Banner anchors: the bottom edge per camera origin, millimetres above it, the banner's height while
// ads run, placement one frame after enabling, re-placing by BannerActive and by polling.
#include <gtest/gtest.h>

#include "screenfw/KitFixture.h"
#include "screenfw/widgets/BannerAnchor.h"

namespace {

using engine::ToolkitCamera;

// Checks the height at which BannerAnchor places its object: the bottom edge of the camera's view,
// plus an offset in millimetres, plus the banner's height while ads run. Tests set the fixture's
// advertising state and camera, then either ask for placement directly or let frames pass. The
// list of enabled anchors, the BannerActive value and the polling switch are static, so they are
// shared between anchors.
class BannerAnchorTest : public floe_test::KitTest {
  protected:
    // The starting height 3 matches none of the expected results, so an anchor that was not placed
    // is easy to tell. The x and z of 1 and 2 must survive placement.
    BannerAnchor* Anchor(const std::string& name, float mm, float y = 3) {
        auto go = engine::GameObject::Create(name, root);
        go->transform().SetPosition({1, y, 2});
        auto* a = go->AddComponent<BannerAnchor>();
        a->offsetMilli = mm;
        return a;
    }
    float Y(BannerAnchor* a) { return a->transform().position().y; }
};

TEST_F(BannerAnchorTest, SitsMillimetresAboveTheBottomEdgeAndTheBannerWhileAdsRun) {
    // 100 px per unit at 160 dpi: 1 mm is 0.0629921 units; a 100 px banner is 1 unit.
    const float mm = 0.0629921f;
    // The view is 9.6 units high, so its bottom is -4.8 from a centred origin and 0 from a
    // bottom-left one. The fullest case is -4.8 + 0.126 + 1 = -3.674.
    struct Case {
        const char* camera;  // "plain", "centre", "bottom-left"
        bool running;
        float offsetMilli;
        float y;
    } cases[] = {{"plain", false, 0, -4.8f},          {"centre", false, 0, -4.8f},
                 {"bottom-left", false, 0, 0},        {"centre", false, 2, -4.8f + 2 * mm},
                 {"centre", true, 2, -4.8f + 2 * mm + 1}, {"bottom-left", true, 0, 1}};
    for (const Case& c : cases) {
        // The toolkit camera of the previous case has to go at once, since the placement below
        // happens in the same frame and its origin would still count.
        if (auto* kit = camera->GetComponent<ToolkitCamera>()) engine::GameObject::DestroyImmediate(kit);
        if (std::string(c.camera) == "centre") AddToolkitCamera(ToolkitCamera::OrthographicOrigin::Center);
        if (std::string(c.camera) == "bottom-left") AddToolkitCamera(ToolkitCamera::OrthographicOrigin::BottomLeft);
        ads->running = c.running;
        ads->bannerPx = 100;
        BannerAnchor* a = Anchor("Bar", c.offsetMilli);
        // Called directly, so no frame has to pass before the position is read.
        a->UpdatePositionInternal(engine::ScreenOrientation::Portrait);
        EXPECT_NEAR(Y(a), c.y, 1e-4f) << c.camera << " running " << c.running << " mm " << c.offsetMilli;
        EXPECT_FLOAT_EQ(a->transform().position().x, 1);
        EXPECT_FLOAT_EQ(a->transform().position().z, 2);
        engine::GameObject::DestroyImmediate(&a->gameObject());
    }
}

TEST_F(BannerAnchorTest, PlacedOneFrameAfterItIsEnabled) {
    BannerAnchor* a = Anchor("Bar", 0);
    EXPECT_FLOAT_EQ(Y(a), 3);
    Frames(1);
    EXPECT_NEAR(Y(a), -4.8f, 1e-5f);
}

TEST_F(BannerAnchorTest, BannerActiveReplacesEveryEnabledAnchorAtOnceOnlyWhenItChanges) {
    BannerAnchor* a = Anchor("A", 0);
    BannerAnchor* b = Anchor("B", 0);
    Frames(1);
    EXPECT_EQ(BannerAnchor::Anchors(), (std::vector<BannerAnchor*>{a, b}));
    ads->running = true;
    ads->bannerPx = 50;
    // The ads already run by now, so a new placement would give -4.3. Staying at -4.8 shows that
    // an unchanged value returns early.
    BannerAnchor::BannerActive(true);  // the value it has: nothing moves
    EXPECT_NEAR(Y(a), -4.8f, 1e-5f);
    // The argument is only compared with the stored value; the height comes from the advertising
    // state. Passing false still raises both anchors by the 50 px banner, half a unit.
    BannerAnchor::BannerActive(false);
    EXPECT_NEAR(Y(a), -4.3f, 1e-5f);
    EXPECT_NEAR(Y(b), -4.3f, 1e-5f);

    b->SetEnabled(false);
    EXPECT_EQ(BannerAnchor::Anchors(), (std::vector<BannerAnchor*>{a}));
}

TEST_F(BannerAnchorTest, ThePollingAnchorFollowsTheAdvertisingState) {
    // Switched on before the anchor is made, so it already holds when the anchor is enabled.
    BannerAnchor::useCheckBannerAnchorAutomatically = true;
    ads->bannerPx = 100;
    BannerAnchor* a = Anchor("A", 0);
    Frames(2);
    EXPECT_NEAR(Y(a), -4.8f, 1e-5f);
    ads->running = true;
    // At 60 frames a second, 62 frames cover a full polling interval and two frames more.
    Frames(62);  // the next poll is at most a second away
    EXPECT_NEAR(Y(a), -3.8f, 1e-5f);
}

TEST_F(BannerAnchorTest, WithoutACameraTheObjectStays) {
    // Made outside the fixture's root, unlike the other anchors, so it finds no camera to measure
    // from.
    auto lone = engine::GameObject::Create("Lone");
    lone->transform().SetPosition({0, 3, 0});
    auto* a = lone->AddComponent<BannerAnchor>();
    a->UpdatePositionInternal(engine::ScreenOrientation::Portrait);
    EXPECT_FLOAT_EQ(Y(a), 3);
}

}  // namespace
