// Screen measures: density fallbacks, pixel and millimetre conversions, missing cameras.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "screenfw/KitFixture.h"
#include "screenfw/spritekit/LSTool.h"

namespace {

using OrvModule::SpriteRoot::LSTool;

// Checks LSTool's length conversions against results worked out by hand. A test first puts the
// shared engine screen into a known size or density and then calls the static functions, usually
// with the fixture's camera. That order matters, because the functions take no screen argument and
// so depend on what the screen reports at the time of the call.
class LSToolTest : public floe_test::KitTest {};

TEST_F(LSToolTest, ConversionsAt160Dpi) {
    engine::Screen::SetResolution(600, 1000);
    camera->orthographicSize = 5;  // 10 units over 1000 px
    // An inch is 25.4 mm, so at 160 dpi a pixel is 25.4 / 160 = 0.15875 mm.
    EXPECT_NEAR(LSTool::ConvertPixelToMillimeter(camera, 1), 0.15875f, 1e-6f);
    EXPECT_NEAR(LSTool::ConvertPixelToWorldLength(camera, 1), 0.01f, 1e-7f);
    EXPECT_NEAR(LSTool::ConvertMillimeterToWorldLength(camera, 1), 0.0629921f, 1e-6f);  // 6.2992 px
    // A toolkit camera's extents decide the visible height.
    AddToolkitCamera();
    // 640 px native across 600: 10.67 units over 1000 px.
    EXPECT_NEAR(LSTool::ConvertPixelToWorldLength(camera, 100), 1.0666667f, 1e-5f);
}

TEST_F(LSToolTest, DensityAndSizesThatAreMissing) {
    for (float dpi : {0.f, -5.f}) {
        engine::Screen::SetDpi(dpi);
        // Cleared on each pass, so the message from density 0 cannot satisfy the check for density
        // -5.
        Log().Clear();
        EXPECT_EQ(LSTool::GetScreenDPI(), 160);
        EXPECT_TRUE(Log().Contains("This device is not supported. Default DPI Return."));
    }
    engine::Screen::SetDpi(320);
    EXPECT_EQ(LSTool::GetScreenDPI(), 320);

    engine::Screen::SetResolution(600, 0);
    // Units per pixel would divide by the height. A height of 0 gives length 0 and a log entry,
    // while a null camera gives -1.
    EXPECT_EQ(LSTool::ConvertPixelToWorldLength(camera, 10), 0);
    EXPECT_EQ(LSTool::ConvertMillimeterToWorldLength(camera, 10), 0);
    EXPECT_TRUE(Log().ContainsSubstring("has no pixel height"));

    EXPECT_EQ(LSTool::ConvertPixelToWorldLength(nullptr, 10), -1);
    EXPECT_EQ(LSTool::ConvertMillimeterToWorldLength(nullptr, 10), -1);
    EXPECT_EQ(LSTool::ConvertPixelToMillimeter(nullptr, 10), -1);
}

TEST_F(LSToolTest, CanvasPixelRateByTheLongerSide) {
    auto go = engine::GameObject::Create("Canvas");
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    scaler->referenceResolution = {640, 1136};
    engine::Screen::SetResolution(1080, 1920);
    // In portrait the height is longer and is divided by the reference height, about 1.69. In
    // landscape the width is longer and is divided by 640, giving 3, although matchWidthOrHeight
    // stays 1.
    EXPECT_NEAR(LSTool::GetRateUICanvasPixel(scaler), 1920.f / 1136, 1e-5f);
    engine::Screen::SetResolution(1920, 1080);
    EXPECT_NEAR(LSTool::GetRateUICanvasPixel(scaler), 1920.f / 640, 1e-5f);
}

}  // namespace

namespace {

TEST_F(LSToolTest, ToolkitThresholdsOnTheMainCamera) {
    // 100 px per unit at 160 dpi: 9 mm and 1 mm as world lengths, a pixel in millimetres.
    auto t = LSTool::ToolkitThresholds();
    // 160 / 25.4 * 0.01 is about 0.063 units per millimetre, so 9 mm is about 0.567.
    EXPECT_NEAR(t.buttonExpandThreshold, 0.01f * 160 / 25.4f * 9, 1e-5f);
    EXPECT_NEAR(t.scrollBeginThreshold, 0.01f * 160 / 25.4f, 1e-5f);
    EXPECT_NEAR(t.pixelToMillimeter, 0.15875f, 1e-6f);
}

}  // namespace
