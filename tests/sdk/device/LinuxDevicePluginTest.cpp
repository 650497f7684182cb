/*
 * Drives the Linux device plugin through its public calls and checks what comes out at its two
 * exits: the listener, recorded as short texts by Journal, and the link opener, replaced by a
 * vector. Alerts go through the shared AlertCard, which the tests answer directly. The remaining
 * tests cover the parsing of memory figures and the loading of settings.
 */
#include "sdk/device/LinuxDevicePlugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "sdk/device/AlertCard.h"
#include "support/Services.h"

namespace {

using sdk::LinuxDevicePlugin;

// Every answer of the listener, in order.
class Journal : public sdk::NativeInterfaceListener {
  public:
    std::vector<std::string> heard;
    void alertButtonClicked(const std::string& label) override { heard.push_back("clicked " + label); }
    void alertButtonCanceled() override { heard.push_back("alert cancelled"); }
    void showShareClosed(bool isCanceled) override {
        heard.push_back(std::string("share closed ") + (isCanceled ? "cancelled" : "sent"));
    }
    void takePhotoCanceled() override { heard.push_back("photo cancelled"); }
    void takePhotoSucceeded(const std::string& p) override { heard.push_back("photo " + p); }
    void selectAlbumCanceled() override { heard.push_back("album cancelled"); }
    void selectAlbumSucceeded(const std::string& p) override { heard.push_back("album " + p); }
    void OnPermissionGranted(int granted) override { heard.push_back("permission " + std::to_string(granted)); }
};

class LinuxDevicePluginTest : public support::ServicesTest {
  protected:
    LinuxDevicePluginTest() {
        // With this opener in place, accepted links land in the vector and nothing is started on
        // the desktop.
        plugin.SetLinkOpener([this](const std::string& url) { opened.push_back(url); });
        plugin.setListener(journal);
    }
    ~LinuxDevicePluginTest() override {
        // The card is static state and would outlive the plugin, so a card left open is cancelled
        // while the plugin and the journal still exist.
        if (auto* card = sdk::AlertCard::Current()) card->Cancel();
    }
    LinuxDevicePlugin plugin{LinuxDevicePlugin::Settings{}};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::vector<std::string> opened;
};

TEST_F(LinuxDevicePluginTest, OnlyWebLinksReachTheSystemOpener) {
    struct Case {
        std::string url;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org/page?a=1", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"market://details?id=com.x", false},
    };
    for (const auto& c : cases) {
        // Link list and log start empty for each case, so the counts belong to one address. The
        // log line is expected for refused addresses too.
        opened.clear();
        Log().Clear();
        plugin.OpenURL(c.url);
        EXPECT_TRUE(Log().Contains("OpenURL: " + c.url)) << c.url;
        EXPECT_EQ(opened.size(), c.web ? 1u : 0u) << c.url;
        EXPECT_EQ(plugin.CanOpenURL(c.url), c.web) << c.url;
    }
}

TEST_F(LinuxDevicePluginTest, StorePageEscapesTheAppId) {
    plugin.OpenStore("com.larkspire.floe");
    // Without escaping, the & would begin a second query parameter. It becomes %26, = becomes %3d
    // and the space %20, while the dots of an ordinary id stay as they are.
    plugin.OpenStore("x&y=1 z");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.larkspire.floe",
                                                "https://play.google.com/store/apps/details?id=x%26y%3d1%20z"}));
}

TEST_F(LinuxDevicePluginTest, SharesAndPicksAnswerCancelledAndPermissionsAreGranted) {
    // The answers come within the calls themselves: no frame is run before the journal is
    // compared.
    plugin.showShare("t", "m");
    plugin.takePhoto(64, 64, "a.png");
    plugin.selectAlbum(64, 64, "b.png");
    plugin.grantPermission("android.permission.CAMERA");
    EXPECT_EQ(journal->heard, (std::vector<std::string>{"share closed cancelled", "photo cancelled",
                                                        "album cancelled", "permission 2"}));
    // The listener and this query report the same number for a granted permission.
    EXPECT_EQ(plugin.HasPermission("android.permission.CAMERA"), 2);
    EXPECT_TRUE(plugin.init());
    EXPECT_FALSE(plugin.GetDisplayMetrics().has_value());
}

TEST_F(LinuxDevicePluginTest, AlertCardAnswersThroughTheListenerOfTheMoment) {
    plugin.showAlert("Gift", "Take it?", "Yes", "No");
    ASSERT_TRUE(sdk::AlertCard::IsOpen());
    EXPECT_EQ(sdk::AlertCard::Current()->title(), "Gift");
    // The listener is swapped while the card is open. The plugin looks it up when the answer
    // comes, not when the card is shown, so the first journal stays empty.
    auto later = std::make_shared<Journal>();
    plugin.setListener(later);
    // False presses the negative button, and the listener gets its label, not the flag.
    sdk::AlertCard::Current()->Press(false);
    EXPECT_TRUE(journal->heard.empty());
    EXPECT_EQ(later->heard, std::vector<std::string>{"clicked No"});
    plugin.showAlert("Gift", "Again", "OK", "");
    sdk::AlertCard::Current()->Cancel();
    EXPECT_EQ(later->heard.back(), "alert cancelled");
}

TEST_F(LinuxDevicePluginTest, PssIsReadInWholeMegabytes) {
    struct Case {
        const char* text;
        int64_t megabytes;
    };
    // The figure is kB divided by 1024 and cut off: 204800 gives 200, and 1023 gives 0. Only the
    // exact "Pss:" entry counts, so Rss and Pss_Anon beside it are ignored. A missing or
    // non-numeric value gives 0.
    const Case cases[] = {
        {"Rss:  300000 kB\nPss:  204800 kB\nPss_Anon: 1 kB\n", 200},
        {"Pss:     1023 kB\n", 0},
        {"Rss: 10 kB\n", 0},
        {"Pss: lots\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LinuxDevicePlugin::PssMegabytes(c.text), c.megabytes) << c.text;
    EXPECT_GT(plugin.getPSS(), 0) << "this process uses some memory";
}

TEST_F(LinuxDevicePluginTest, SettingsComeFromTheFileAndItsOverlay) {
    auto overlay = engine::DataFolder::Path() / "settings";
    std::filesystem::create_directories(overlay);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadSettings reads it.
    std::ofstream(overlay / "NativeInterface.json")
        << R"({"countryCode": "DE", "bridge": "dummy", "cameras": 2, "systemFeatures": ["android.hardware.camera"],
              "bundleVersion": 11})";
    auto s = LinuxDevicePlugin::LoadSettings();
    EXPECT_EQ(s.countryCode, "DE");
    EXPECT_EQ(s.bridge, "dummy");
    EXPECT_EQ(s.cameras, 2);
    // A value of the wrong type keeps its default and does not spoil the other keys. The absent
    // bundleIdentifier keeps its default as well.
    EXPECT_EQ(s.bundleVersion, "1.0") << "a number is not a version text";
    EXPECT_EQ(s.bundleIdentifier, "com.larkspire.unknown");
    LinuxDevicePlugin configured(s);
    EXPECT_TRUE(configured.HasSystemFeature("android.hardware.camera"));
    EXPECT_FALSE(configured.HasSystemFeature("android.hardware.nfc"));
}

}  // namespace
