// The settings popup: its toggles show the switches inverted without firing, each toggle flips its
// switch, music on restarts the map tune, the policy button follows the consent countries, and
// the other buttons reach their services or close it.
#include "screens/popups/SettingPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "modules/core/ScreenLock.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "screens/popups/PopupsFixture.h"
#include "sdk/support/SupportDesk.h"
#include "services/HelpShiftManager.h"

namespace {

using OrvModule::LSSound::LSSoundHelper;
using popups_test::PopupsTest;

class SettingPopupTest : public PopupsTest {
  protected:
    SettingPopupHandler* Settings() { return Get<SettingPopupHandler>("SettingPopup"); }
};

TEST_F(SettingPopupTest, TogglesShowEachSwitchInverted) {
    struct Case {
        bool bgm, sfx, haptic;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true},
                          Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.bgm << c.sfx << c.haptic);
        LSSoundHelper::EnableBGM(c.bgm);
        LSSoundHelper::EnableSFX(c.sfx);
        LSSoundHelper::EnableHaptic(c.haptic);
        Open("SettingPopup");
        EXPECT_EQ(Settings()->toggleBGM->isOn(), !c.bgm);
        EXPECT_EQ(Settings()->toggleSound->isOn(), !c.sfx);
        EXPECT_EQ(Settings()->toggleHaptic->isOn(), !c.haptic);
        // Showing them changed no switch.
        EXPECT_EQ(LSSoundHelper::EnableBGM(), c.bgm);
        EXPECT_EQ(LSSoundHelper::EnableSFX(), c.sfx);
        EXPECT_EQ(LSSoundHelper::EnableHaptic(), c.haptic);
        Click("SettingPopup/Close");
        ASSERT_FALSE(IsOpen("SettingPopup"));
    }
}

TEST_F(SettingPopupTest, ReopeningAfterTheMusicCameBackOnFiresNoToggle) {
    // The music toggle is left on (music off); music is switched on elsewhere meanwhile.
    LSSoundHelper::EnableBGM(false);
    Open("SettingPopup");
    Click("SettingPopup/Close");
    LSSoundHelper::EnableBGM(true);
    Open("SettingPopup");
    EXPECT_FALSE(Settings()->toggleBGM->isOn());
    // A toggle that notified here would have stopped the music and started the map tune.
    EXPECT_FALSE(WasPlayed("bgm_main"));
}

TEST_F(SettingPopupTest, TogglesFlipTheirSwitchAndMusicOnRestartsTheMapTune) {
    LSSoundHelper::EnableBGM(true);
    LSSoundHelper::EnableSFX(true);
    LSSoundHelper::EnableHaptic(true);
    LSSoundHelper::PlayBGM("bgm_main");
    Open("SettingPopup");
    Click("SettingPopup/BGM");  // on: music off
    EXPECT_FALSE(LSSoundHelper::EnableBGM());
    EXPECT_FALSE(LSSoundHelper::IsPlaying("bgm_main"));
    const size_t before = Played().size();
    Click("SettingPopup/BGM");
    EXPECT_TRUE(LSSoundHelper::EnableBGM());
    ASSERT_GT(Played().size(), before);
    EXPECT_EQ(Played().back(), "bgm_main");
    Click("SettingPopup/Sound");
    EXPECT_FALSE(LSSoundHelper::EnableSFX());
    Click("SettingPopup/Haptic");
    EXPECT_FALSE(LSSoundHelper::EnableHaptic());
    Click("SettingPopup/Haptic");
    EXPECT_TRUE(LSSoundHelper::EnableHaptic());
}

TEST_F(SettingPopupTest, PolicyButtonShowsOnlyWhereAdTargetingNeedsConsent) {
    for (const auto& [country, shown] : {std::pair{"DE", true}, {"BR", true}, {"KR", false}, {"US", false}}) {
        SCOPED_TRACE(country);
        SetCountry(country);
        Open("SettingPopup");
        EXPECT_EQ(Find("SettingPopup")->transform().FindDeep("Policy")->gameObject().activeSelf(), shown);
        PopupManager::Close();
        Settle();
    }
}

TEST_F(SettingPopupTest, SupportButtonDoesNothingWithoutASupportDesk) {
    auto desk = std::make_shared<sdk::RecordingSupportDesk>();
    sdk::SupportDesk::Install(desk);
    HelpShiftManager::Reset();
    Open("SettingPopup");
    Click("SettingPopup/Support");
    EXPECT_TRUE(desk->Calls().empty());
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), "");
    sdk::SupportDesk::Install(nullptr);
}

TEST_F(SettingPopupTest, ServiceButtonsReachTheirServicesAndStayOpen) {
    auto desk = std::make_shared<sdk::RecordingSupportDesk>();
    sdk::SupportDesk::Install(desk);
    auto holder = engine::GameObject::Create("SupportHolder");
    holder->AddComponent<HelpShiftManager>("k", "d", "a");
    SetCountry("DE");
    Open("SettingPopup");
    analyticsService->Clear();
    Click("SettingPopup/Support");
    EXPECT_EQ(desk->Calls().back(), "show faq");
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), HelpShiftManager::kRecoverPoint);
    desk->CloseScreen();  // the player leaves the FAQ
    Click("SettingPopup/Rate");
    Click("SettingPopup/Connect");
    EXPECT_TRUE(analyticsService->Calls("event").empty()) << "nothing sent to analytics";
    // Policy: the ad-targeting panel over the popup, the screen locked below it.
    Click("SettingPopup/Policy");
    engine::GameObject* panel = Find("ConsentTargetingAds");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(OrvModule::Core::ScreenLock::IsLock());
    // Rate: the store's page of the game itself, which the desktop cannot open: no trip out, so no
    // mark waits for the way back.
    EXPECT_TRUE(Log().ContainsSubstring("market://details?id=" + Larkspire::NativeInterface::GetBundleIdentifier()));
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), "");
    EXPECT_TRUE(IsOpen("SettingPopup"));
    engine::GameObject::DestroyImmediate(holder.get());
    sdk::SupportDesk::Install(nullptr);
}

TEST_F(SettingPopupTest, CloseQuitAndTheBackKeyCloseWithNoResult) {
    for (const char* button : {"Close", "Quit", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(button ? button : "back");
        Open("SettingPopup");
        if (button)
            Click(std::string("SettingPopup/") + button);
        else
            PopupManager::CurrentPopup()->OnEscape();
        Settle();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->IsNone());
        EXPECT_FALSE(IsOpen("SettingPopup"));
    }
}

}  // namespace
