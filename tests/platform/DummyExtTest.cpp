/*
 * Pins the fixed answers of the bridge chosen by the "dummy" setting, read mostly through
 * NativeInterface's static calls. The fixture configures that setting before the test body runs,
 * so those calls end at this bridge. One test reads its values; the other passes counting
 * callbacks and finds out which of them are answered.
 */
#include "platform/DummyExt.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "platform/NativeInterface.h"
#include "support/Services.h"

namespace {

using Larkspire::NativeInterface;

class DummyExtTest : public support::ServicesTest {
  protected:
    DummyExtTest() {
        NativeInterface::Settings s;
        s.bridge = "dummy";
        NativeInterface::Configure(s);
    }
};

TEST_F(DummyExtTest, SettingSelectsItAndItsFixedAnswersStand) {
    ASSERT_NE(dynamic_cast<Larkspire::Native::DummyExt*>(NativeInterface::Bridge().get()), nullptr);
    // The bridge has no density of its own: 213 is put into the engine's Screen and must come back
    // from GetScreenDPI below. Reset at the end takes the value out of the process-wide Screen
    // again.
    engine::Screen::SetDpi(213);
    EXPECT_FALSE(NativeInterface::IsMusicPlaying());
    EXPECT_EQ(NativeInterface::GetCurrentLocaleID(), "KR");
    EXPECT_EQ(NativeInterface::GetBundleVersion(), "1.0");
    EXPECT_EQ(NativeInterface::GetBundleIdentifier(), "com.larkspire.platform");
    EXPECT_EQ(NativeInterface::VendorIdentifier(), "empty");
    EXPECT_EQ(NativeInterface::Bridge()->AdvertiserIdentifier(), "empty");
    EXPECT_EQ(NativeInterface::GetContentSize().x, 0.f);
    EXPECT_EQ(NativeInterface::GetDeviceSize().y, 0.f);
    EXPECT_TRUE(NativeInterface::CanOpenURL("https://example.org"));
    EXPECT_TRUE(NativeInterface::HasCamera());
    EXPECT_EQ(NativeInterface::HasPermission("android.permission.CAMERA"), 0);
    EXPECT_EQ(NativeInterface::GetUsedMemoryByMegabytes(), 0.f);
    EXPECT_FLOAT_EQ(NativeInterface::GetScreenDPI(), 213.f);
    EXPECT_FALSE(NativeInterface::IsTablet());
    engine::Screen::Reset();
}

TEST_F(DummyExtTest, OnlyTheAlbumPickCallsBack) {
    int calls = 0;
    NativeInterface::SystemAlert("t", "m", "OK", std::string("No"), [&](bool) { ++calls; });
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "DummyExt.SystemAlert Fail : Not Impl."));
    NativeInterface::ShowAlert("t", "m", "OK", [&](bool) { ++calls; });
    NativeInterface::ShowShare("t", "m", [&](bool) { ++calls; });
    NativeInterface::TakePhoto(1, 1, "f", [&](const std::string&) { ++calls; });
    NativeInterface::SelectAlbum(1, 1, "f", [&](const std::string&) { ++calls; });
    NativeInterface::GrantPermission("p", [&](int) { ++calls; });
    // Two frames leave time for a callback that was queued instead of called at once.
    Frames(2);
    EXPECT_EQ(calls, 0);

    // Starts false, so true proves both that the callback ran, with no frame in between, and that
    // its image was null.
    bool gotNone = false;
    NativeInterface::ChoosePhotoAlbum([&](engine::TexturePtr image) { gotNone = image == nullptr; });
    EXPECT_TRUE(gotNone);
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "ChoosePhotoAlbum is not implemented here"));
}

}  // namespace
