// The toolkit camera's view: extents per auto-scale mode and origin, inherited settings, and the
// view it puts on the engine camera.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "support/TestEngine.h"

namespace {

using engine::ToolkitCamera;

// The screen is exactly twice the 640 x 960 native size in both directions, so either fit mode
// gives a scale of 2. Resetting the static screen state both before and after keeps the tests
// independent of their order.
struct ToolkitCameraTest : ::testing::Test {
    floe_test::TestEngine t;
    engine::Camera* cam = nullptr;
    ToolkitCamera* kit = nullptr;
    ToolkitCameraTest() {
        engine::Screen::Reset();
        engine::Screen::SetResolution(1280, 1920);
        auto go = engine::GameObject::Create("Main Camera");
        cam = go->AddComponent<engine::Camera>();
        kit = go->AddComponent<ToolkitCamera>();
    }
    ~ToolkitCameraTest() override { engine::Screen::Reset(); }
};

// Extents are in world units at 100 native pixels per unit. Fit width: 1280 / 640 = 2 screen
// pixels per native pixel, 1920 / 2 = 960 native pixels, 9.6 units high. A centred origin puts the
// corner at minus half the size, a bottom-left one at (0, 0).
TEST_F(ToolkitCameraTest, ExtentsFollowTheModeAndTheOrigin) {
    struct Case {
        ToolkitCamera::AutoScaleMode mode;
        ToolkitCamera::OrthographicOrigin origin;
        engine::Rect extents;
    } cases[] = {
        // 640 x 960 native on 1280 x 1920: both fits show the native 6.4 x 9.6 units.
        {ToolkitCamera::AutoScaleMode::FitWidth, ToolkitCamera::OrthographicOrigin::Center, {-3.2f, -4.8f, 6.4f, 9.6f}},
        {ToolkitCamera::AutoScaleMode::FitHeight, ToolkitCamera::OrthographicOrigin::BottomLeft, {0, 0, 6.4f, 9.6f}},
        // No override: one screen pixel per native pixel.
        {ToolkitCamera::AutoScaleMode::None, ToolkitCamera::OrthographicOrigin::Center, {-6.4f, -9.6f, 12.8f, 19.2f}},
    };
    for (const Case& c : cases) {
        // Changing the public fields is enough: the extents follow the current settings on each
        // call, with no frame in between.
        kit->resolutionOverride.autoScaleMode = c.mode;
        kit->orthographicOrigin = c.origin;
        engine::Rect e = kit->ScreenExtents();
        EXPECT_FLOAT_EQ(e.x, c.extents.x);
        EXPECT_FLOAT_EQ(e.y, c.extents.y);
        EXPECT_FLOAT_EQ(e.width, c.extents.width);
        EXPECT_FLOAT_EQ(e.height, c.extents.height);
    }
    // A wider screen under fit width shows less height.
    engine::Screen::SetResolution(1280, 1600);
    // The scale is still 1280 / 640 = 2, so 1600 / 2 = 800 native pixels, or 8 units, remain
    // visible.
    kit->resolutionOverride.autoScaleMode = ToolkitCamera::AutoScaleMode::FitWidth;
    EXPECT_FLOAT_EQ(kit->ScreenExtents().height, 8.f);
    // No screen: nothing to show, no NaN.
    engine::Screen::SetResolution(0, 0);
    EXPECT_EQ(kit->ScreenExtents().height, 0);
}

TEST_F(ToolkitCameraTest, InheritedSettingsComeFromTheOtherCamera) {
    auto other = engine::GameObject::Create("Settings");
    auto* root = other->AddComponent<ToolkitCamera>();
    root->nativeResolutionWidth = 960;
    root->nativeResolutionHeight = 640;
    root->resolutionOverride.autoScaleMode = ToolkitCamera::AutoScaleMode::FitHeight;
    // From here the camera's own 640 x 960 no longer counts. Fit height with the other camera's
    // 640 gives 1920 / 640 = 3 screen pixels per native pixel and a height of 6.4 units; its own
    // settings would give 9.6.
    kit->inheritSettings = engine::Ref<ToolkitCamera>(root);
    EXPECT_EQ(&kit->SettingsRoot(), root);
    EXPECT_FLOAT_EQ(kit->NativeResolution().x, 960);
    EXPECT_EQ(kit->CurrentResolutionOverride().autoScaleMode, ToolkitCamera::AutoScaleMode::FitHeight);
    EXPECT_FLOAT_EQ(kit->ScreenExtents().height, 6.4f);
}

TEST_F(ToolkitCameraTest, ABottomLeftOriginShiftsTheEngineView) {
    kit->resolutionOverride.autoScaleMode = ToolkitCamera::AutoScaleMode::FitWidth;
    kit->orthographicOrigin = ToolkitCamera::OrthographicOrigin::BottomLeft;
    // Called directly, so the view is checked without running a frame.
    kit->UpdateCameraMatrices();
    // The engine camera's size is half the visible height: 9.6 / 2. The view must also be shifted
    // by half its size, or world (0, 0) would show at the centre of the screen instead of at its
    // bottom-left corner.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.8f);
    engine::Vector3 bl = cam->ViewportToWorldPoint({0, 0, 0});
    EXPECT_NEAR(bl.x, 0, 1e-5f);
    EXPECT_NEAR(bl.y, 0, 1e-5f);
    engine::Vector3 tr = cam->ScreenToWorldPoint({1280, 1920, 0});
    EXPECT_NEAR(tr.x, 6.4f, 1e-5f);
    EXPECT_NEAR(tr.y, 9.6f, 1e-5f);
}

}  // namespace
