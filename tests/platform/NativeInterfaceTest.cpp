/*
 * Drives NativeInterface against a recording device plug-in, which supplies the answers set
 * through Edit and keeps a list of the calls it got. The tests change the device's answers, call
 * the static functions and compare results, stored preferences and recorded calls. Much of this is
 * about caching: some answers are kept for the run, some in Preferences, and empty or zero ones
 * are asked for again. NativeInterface::Reset drops what is held in memory, which stands for a new
 * run here, while Preferences stay.
 */
#include "platform/NativeInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Screen.h"
#include "engine/storage/Preferences.h"
#include "platform/Platform.h"
#include "sdk/device/RecordingDevicePlugin.h"
#include "support/Services.h"

namespace {

using Larkspire::NativeInterface;
using Larkspire::Platform;

class NativeInterfaceTest : public support::ServicesTest {
  protected:
    // NativeInterface, the installed plug-in and the recover point are process-wide, so the
    // fixture sets all three before a test and clears them after it.
    NativeInterfaceTest() {
        sdk::DevicePlugin::Install(plugin);
        NativeInterface::Reset();
        Platform::SetRecoverPoint("");
    }
    ~NativeInterfaceTest() override {
        Platform::SetRecoverPoint("");
        sdk::DevicePlugin::Install(nullptr);
        NativeInterface::Reset();
    }
    std::shared_ptr<sdk::RecordingDevicePlugin> plugin = std::make_shared<sdk::RecordingDevicePlugin>();
};

TEST_F(NativeInterfaceTest, DeviceUniqueIdMadeFromEmptyStaysWhenAnIdAppears) {
    const std::string first = NativeInterface::StaticAdvertiserIdentifier();
    // A version 4 GUID text has 36 characters and the "_GUID" suffix 5, so a made-up id is 41
    // long.
    ASSERT_EQ(first.size(), 36u + 5u);
    EXPECT_TRUE(engine::Guid::IsV4Text(first.substr(0, 36))) << first;
    EXPECT_EQ(first.substr(36), "_GUID");
    EXPECT_EQ(engine::Preferences::GetString("DeviceUniqueId"), first);

    // A later run on a device that now has an advertising id keeps the stored one.
    plugin->Edit([](auto& s) { s.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d"; });
    NativeInterface::Reset();
    EXPECT_EQ(NativeInterface::StaticAdvertiserIdentifier(), first);
    // The single call is the one of the first run: after Reset the stored id answers before the
    // plug-in is asked.
    EXPECT_EQ(plugin->CallsOf("AdvertisingId").size(), 1u);
}

TEST_F(NativeInterfaceTest, DeviceUniqueIdTakesTheAdvertisingIdAndFailuresCountAsEmpty) {
    plugin->Edit([](auto& s) { s.advertisingId = "ad-1"; });
    EXPECT_EQ(NativeInterface::StaticAdvertiserIdentifier(), "ad-1");

    // The stored "ad-1" would otherwise be returned and the failing lookup never reached.
    engine::Preferences::DeleteKey("DeviceUniqueId");
    plugin->Edit([](auto& s) { s.advertisingIdError = "AdInfo is null"; });
    // The plug-in still holds "ad-1" here, but its error wins, and an id is made just as for an
    // empty answer.
    std::string id = NativeInterface::StaticAdvertiserIdentifier();
    EXPECT_EQ(id.substr(36), "_GUID");
    EXPECT_TRUE(Log().Contains(engine::LogType::Warning, "AndroidExt.AdvertiserIdentifier fail : AdInfo is null"));
    // The id for the profile: the UUID when the device has none.
    EXPECT_EQ(NativeInterface::AdvertiserIdentifier(), Larkspire::Profile::UUID());
}

TEST_F(NativeInterfaceTest, EmptyCountryIsAskedAgainAndAnAnswerIsKept) {
    // The answers are handed out in this order. The empty one is not kept, so the second read asks
    // again and gets "DE"; the third read is served from memory. That makes two calls for three
    // reads, and "US" is never reached.
    plugin->Edit([](auto& s) { s.countryCodes = {"", "DE", "US"}; });
    EXPECT_EQ(NativeInterface::GetCurrentLocaleID(), "");
    EXPECT_EQ(NativeInterface::GetCurrentLocaleID(), "DE");
    EXPECT_EQ(NativeInterface::GetCurrentLocaleID(), "DE");
    EXPECT_EQ(plugin->CallsOf("CountryCode").size(), 2u);
    EXPECT_TRUE(Log().Contains("Current Locale : DE"));
}

TEST_F(NativeInterfaceTest, IsTabletByDiagonalOfAtLeastSixInches) {
    struct Case {
        const char* name;
        std::optional<sdk::DisplayMetrics> metrics;
        bool tablet;
    };
    // The diagonal is the root of the squared width and height in inches. The phone has 1080/420 =
    // 2.57 by 1920/420 = 4.57, about 5.2 inches; the tablet has 5 by 8, about 9.4. A width of 960
    // at 160 with no height gives exactly 6.0, which still counts. A density of 0 or absent
    // metrics must give false.
    const Case cases[] = {
        {"phone 1080x1920 at 420 dpi", sdk::DisplayMetrics{1080, 1920, 420, 420}, false},
        {"tablet 1600x2560 at 320 dpi", sdk::DisplayMetrics{1600, 2560, 320, 320}, true},
        {"exactly 6.0 inches", sdk::DisplayMetrics{960, 0, 160, 160}, true},
        {"no density reported", sdk::DisplayMetrics{1600, 2560, 0, 0}, false},
        {"no display metrics", std::nullopt, false},
    };
    for (const auto& c : cases) {
        plugin->Edit([&](auto& s) { s.metrics = c.metrics; });
        NativeInterface::Reset();
        EXPECT_EQ(NativeInterface::IsTablet(), c.tablet) << c.name;
    }
}

TEST_F(NativeInterfaceTest, DisplayFiguresAreReadOnceAndDensityFallsBackToTheEngine) {
    plugin->Edit([](auto& s) { s.metrics = sdk::DisplayMetrics{1080, 1920, 400, 420}; });
    // The two densities differ so that the result shows which one is used: 420, neither 400 nor a
    // mean of 410.
    EXPECT_FLOAT_EQ(NativeInterface::ScreenDPI(), 420.f);
    plugin->Edit([](auto& s) { s.metrics = sdk::DisplayMetrics{1080, 1920, 400, 300}; });
    // The figures are read once: a later change of the device's is not seen.
    EXPECT_FLOAT_EQ(NativeInterface::ScreenDPI(), 420.f);
    EXPECT_FLOAT_EQ(NativeInterface::GetScreenDPI(), 420.f);
    EXPECT_EQ(plugin->CallsOf("GetDisplayMetrics").size(), 1u);

    plugin->Edit([](auto& s) { s.metrics.reset(); });
    NativeInterface::Reset();
    // With no metrics the density comes from the engine's Screen. A 0 must not be kept, or the 240
    // set next would go unseen.
    engine::Screen::SetDpi(0);
    EXPECT_FLOAT_EQ(NativeInterface::ScreenDPI(), 0.f);
    engine::Screen::SetDpi(240);
    EXPECT_FLOAT_EQ(NativeInterface::ScreenDPI(), 240.f);  // 0 is asked again
    engine::Screen::Reset();
}

TEST_F(NativeInterfaceTest, RecoverPointIsSetBeforeEachOperationThatLeavesTheGame) {
    // The mark is the recover point expected right after the call. It is empty for OpenStore and
    // GrantPermission, which set none.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string mark;
    };
    auto none = [](bool) {};
    const Case cases[] = {
        {"OpenURL", [] { NativeInterface::OpenURL("https://example.org/"); }, "openurl"},
        {"OpenReviewPage", [] { NativeInterface::OpenReviewPage("com.x"); }, "openReviewPage"},
        {"OpenStore", [] { NativeInterface::OpenStore("com.x"); }, ""},
        {"SystemAlert one button", [&] { NativeInterface::SystemAlert("t", "m", "OK", std::nullopt, none); }, "alert"},
        {"ShowAlert", [&] { NativeInterface::ShowAlert("t", "m", "OK", none); }, "showalert"},
        {"ShowAlert two buttons", [&] { NativeInterface::ShowAlert("t", "m", "OK", "No", none); }, "showalert"},
        {"ShowWebPage", [] { NativeInterface::ShowWebPage("https://example.org/"); }, "webpage"},
        {"ChoosePhotoAlbum", [] { NativeInterface::ChoosePhotoAlbum([](engine::TexturePtr) {}); }, "photoalbum"},
        {"ShowShare", [] { NativeInterface::ShowShare("t", "m"); }, "showshare"},
        {"ShowShare with callback", [&] { NativeInterface::ShowShare("t", "m", none); }, "showshare"},
        {"TakePhoto", [] { NativeInterface::TakePhoto(1, 1, "a.png", [](const std::string&) {}); }, "takephoto"},
        {"SelectAlbum", [] { NativeInterface::SelectAlbum(1, 1, "a.png", [](const std::string&) {}); }, "selectalbum"},
        {"GrantPermission", [] { NativeInterface::GrantPermission("p", [](int) {}); }, ""},
    };
    for (const auto& c : cases) {
        NativeInterface::Reset();  // a fresh bridge: no alert left pending by the case before
        Platform::SetRecoverPoint("");
        c.call();
        EXPECT_EQ(Platform::RecoverPoint(), c.mark) << c.name;
    }
}

TEST_F(NativeInterfaceTest, SystemAlertShowsOneOrTwoButtons) {
    NativeInterface::SystemAlert("Title", "Text", "OK", std::nullopt, [](bool) {});
    NativeInterface::Reset();
    NativeInterface::SystemAlert("Title", "Text", "Yes", std::string("No"), [](bool) {});
    // Reset between the two alerts does not replace the plug-in, so one list holds both calls. A
    // missing second button reaches the plug-in as an empty fourth argument.
    EXPECT_EQ(plugin->CallsOf("showAlert"), (std::vector<std::string>{
                                                R"(showAlert ["Title","Text","OK",""])",
                                                R"(showAlert ["Title","Text","Yes","No"])"}));
}

TEST_F(NativeInterfaceTest, InitIsThePluginsAnswerAndItsErrorPassesOn) {
    EXPECT_TRUE(NativeInterface::Init());
    plugin->Edit([](auto& s) { s.initResult = false; });
    EXPECT_FALSE(NativeInterface::Init());
    // initResult is still false here, so the exception shows that an error is passed on and not
    // folded into a false answer.
    plugin->Edit([](auto& s) { s.initError = "no plug-in"; });
    EXPECT_THROW(NativeInterface::Init(), std::runtime_error);
}

}  // namespace
