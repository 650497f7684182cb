// The mediation helper: the SDK's start and mute, and the banner heights through the plug-in,
// with the margin of the None size and the refusal of an unknown size.
#include "services/AdMobMediationHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Screen.h"
#include "services/AdMobFixture.h"
#include "services/Native.h"

namespace {

using Larkspire::Promotion::AdMobMediationHelper;
using Larkspire::Promotion::AdSize;
using Larkspire::Promotion::Native;

// Drives the mediation helper against a scripted banner plug-in and a recording ad network. Each
// height test picks a screen density, asks for a height, and compares pixels that depend on that
// density. The plug-in and the screen are global, so the destructor puts them back, or later tests
// would inherit them.
class AdMobMediationHelperTest : public admob_test::AdMobTest {
  protected:
    AdMobMediationHelperTest() { engine::Screen::SetResolution(720, 1280); }
    ~AdMobMediationHelperTest() override {
        Native::SetPlugin(nullptr);
        engine::Screen::SetDpi(160);
        engine::Screen::SetResolution(1080, 1920);
    }
    // The screen's density as the device facade reads it (its cache starts over).
    void Dpi(float dpi) {
        engine::Screen::SetDpi(dpi);
        Larkspire::NativeInterface::Configure(Larkspire::NativeInterface::Settings{});
        // ASSERT leaves only this function, not the calling test, so a wrong density is reported
        // and the test still runs on.
        ASSERT_EQ(Larkspire::NativeInterface::ScreenDPI(), dpi);
    }
    AdMobMediationHelper helper;
};

TEST_F(AdMobMediationHelperTest, NoneAddsThreeDpOfMarginTruncated) {
    // The fixed answer of 100 makes any margin the helper adds visible. Both sizes asked for below
    // must arrive here as an anchored adaptive banner.
    Native::SetPlugin([](const std::string& method, const sdk::AdSize& size) {
        EXPECT_EQ(method, "GetBannerHeightInPixel");
        EXPECT_EQ(size.type, sdk::AdSize::Type::AnchoredAdaptive);
        return 100;
    });
    // 480 dpi is 3 pixels per dp, so None gets 100 + 3 x 3 = 109.
    Dpi(480);
    EXPECT_EQ(helper.GetBannerHeightInPixel(AdSize::None), 109);
    EXPECT_EQ(helper.GetBannerHeightInPixel(AdSize::AdaptiveBanner), 100);
    // 240 dpi is 1.5 pixels per dp: 3 x 1.5 = 4.5, and the half pixel is dropped.
    Dpi(240);
    EXPECT_EQ(helper.GetBannerHeightInPixel(AdSize::None), 104) << "4.5 truncated";
}

TEST_F(AdMobMediationHelperTest, EachSizeHasItsHeightAndAnUnknownOneAsserts) {
    Dpi(320);  // two pixels per dp; 720 x 1280 is 360 x 640 dp
    struct Case {
        AdSize size;
        int height;
    };
    // At two pixels per dp, a height of 100 is 50 dp, 500 is 250 dp, 120 is 60 dp and 180 is 90
    // dp. None is the adaptive 100 plus 3 x 2.
    const Case cases[] = {{AdSize::Banner, 100},      {AdSize::MediumRectangle, 500}, {AdSize::IABBanner, 120},
                          {AdSize::Leaderboard, 180}, {AdSize::SmartBanner, 100},     {AdSize::AdaptiveBanner, 100},
                          {AdSize::None, 106}};
    for (const Case& c : cases) EXPECT_EQ(helper.GetBannerHeightInPixel(c.size), c.height) << static_cast<int>(c.size);
    // A value outside the enum yields height 0 and a logged assertion, not an exception.
    EXPECT_EQ(helper.GetBannerHeightInPixel(static_cast<AdSize>(9)), 0);
    EXPECT_TRUE(Asserted("AdMobMediationHelper::GetBannerHeightInPixel _ Not support AdSize : 9"));
}

TEST_F(AdMobMediationHelperTest, ThePluginsClassHandleIsReleasedWhenItThrows) {
    Native::SetPlugin([](const std::string&, const sdk::AdSize&) -> int { throw std::runtime_error("no class"); });
    // The exception passes through to the caller, and the handle count must still be back at zero.
    EXPECT_THROW(Native::GetBannerHeightInPixel(sdk::AdSize::Banner()), std::runtime_error);
    EXPECT_EQ(Native::OpenClassHandles(), 0);
}

TEST_F(AdMobMediationHelperTest, InitializeStartsTheSdkAndMuteSetsVolumeThenFlag) {
    helper.Initialize();
    helper.SetAdsMuted(true);
    helper.SetAdsMuted(false);
    Frames(2);
    // The volume comes before the flag in both directions, so swapping the two calls fails here.
    EXPECT_EQ(network->Calls(), (std::vector<std::string>{"initialize", "volume 0", "muted true", "volume 1",
                                                          "muted false"}));
}

}  // namespace
