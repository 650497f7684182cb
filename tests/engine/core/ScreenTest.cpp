// The screen's orientation: the desktop's rule from the window's shape, a fixed orientation,
// auto-rotation flags; the searches by name; what the machine reports.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Queries.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "support/TestEngine.h"

namespace {

using engine::Screen;
using engine::ScreenOrientation;

TEST(Screen, OrientationFollowsTheWindowUnderAutoRotation) {
    // The screen's state is static, so it is put back first in case an earlier test changed it.
    Screen::Reset();
    struct Case {
        int w, h;
        ScreenOrientation expected;
    } cases[] = {{1080, 1920, ScreenOrientation::Portrait},
                 {1000, 1000, ScreenOrientation::Portrait},  // as high as wide
                 {1280, 720, ScreenOrientation::LandscapeLeft}};
    // Landscape needs more width than height; the square window counts as portrait.
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        EXPECT_EQ(Screen::orientation(), c.expected) << c.w << "x" << c.h;
    }
    // Tests turn the device by hand; a fixed orientation wins over the device's.
    Screen::SetDeviceOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
    // The device is still turned to LandscapeRight at this point, so Portrait shows that the fixed
    // orientation takes precedence.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    Screen::SetAutorotateToLandscapeLeft(false);
    EXPECT_FALSE(Screen::autorotateToLandscapeLeft());
    Screen::Reset();
    EXPECT_TRUE(Screen::autorotateToLandscapeLeft());
    // The last window set was 1280x720, a landscape shape, so Portrait shows that Reset does not
    // go back to following that window.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

TEST(Screen, DensityKeepsWhatTheDeviceReports) {
    Screen::SetDpi(0);
    EXPECT_EQ(Screen::dpi(), 0);  // the callers decide what a missing density means
    // Leaves the default density of 160 behind, not the zero set above.
    Screen::Reset();
    EXPECT_EQ(Screen::dpi(), 160);
}

TEST(Queries, ActiveObjectsWhoseNameContainsAText) {
    floe_test::TestEngine t;
    auto a = engine::GameObject::Create("DemoSceneA");
    engine::GameObject::Create("SceneB child", a.get());
    auto off = engine::GameObject::Create("SceneOff");
    // The name matches, so being inactive is all that keeps this object out of the result.
    off->SetActive(false);
    engine::GameObject::Create("Other");
    auto found = engine::FindActiveObjectsWithNameContaining("Scene");
    // An assertion, because the next lines index into the result. The parent is listed before its
    // child.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name(), "DemoSceneA");
    EXPECT_EQ(found[1]->name(), "SceneB child");
    // Unlike resource names, object names are matched with regard to case.
    EXPECT_TRUE(engine::FindActiveObjectsWithNameContaining("scene").empty());
}

TEST(SystemInfo, TheDesktopCountsAsAndroidOrEditor) {
    EXPECT_TRUE(engine::SystemInfo::IsAndroidOrEditor());
    EXPECT_FALSE(engine::SystemInfo::platformName().empty());
    // An empty optional removes the name set by hand and brings back the default, headless.
    engine::SystemInfo::SetGraphicsDeviceName(std::nullopt);
    EXPECT_EQ(engine::SystemInfo::graphicsDeviceName(), "headless");
    engine::SystemInfo::SetGraphicsDeviceName("software");
    EXPECT_EQ(engine::SystemInfo::graphicsDeviceName(), "software");
    // Restores the default, since the name is static and would carry over into later tests.
    engine::SystemInfo::SetGraphicsDeviceName(std::nullopt);
}

}  // namespace
