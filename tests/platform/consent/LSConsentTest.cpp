// The consent flow as a player meets it: the panel by region and orientation, the toggles each
// panel needs, what agreeing stores, the links, the ad-targeting panel of the settings, the
// canvas's layout and the screen lock held until the end.
#include "platform/consent/LSConsent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTemplates.h"
#include "modules/core/ScreenLock.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/consent/ConsentEU.h"
#include "platform/consent/ConsentKR.h"
#include "platform/consent/ConsentPanel.h"
#include "platform/consent/ConsentTargetingAds.h"
#include "platform/consent/ConsentTemplates.h"
#include "platform/consent/ConsentWorld.h"
#include "platform/consent/LSConsentSetting.h"
#include "sdk/device/RecordingDevicePlugin.h"
#include "support/Services.h"

namespace {

using engine::ScreenOrientation;
using Larkspire::Platform;
using OrvModule::Core::ScreenLock;

// Unregistered before a test or case, so that finding one registered later proves the flow loaded
// it. A template missing from this list could be left over from an earlier test and make such a
// check pass by itself.
constexpr const char* kTemplateNames[] = {
    "LSConsent",         "EventSystem",        "ConsentKR_Portrait",  "ConsentKR_Landscape",
    "ConsentKR_Unknown", "ConsentEU_Portrait", "ConsentEU_Landscape", "ConsentEU_PortraitUpsideDown",
    "ConsentWorld",      "ConsentTargetingAds"};

// Gives each test a flow that asks, a recording device plugin, a portrait screen, and the input
// system and camera that scripted clicks run with. Tests choose a country, begin the flow, click
// by object path and then look at the panel, the preferences, the lock and the finish count.
class LSConsentTest : public support::ServicesTest {
  protected:
    LSConsentTest() {
        // With asking off, Begin calls back at once and makes no panel, so the flag is set here
        // whatever an earlier test left behind.
        LSConsent::SetAsking(true);
        // Templates load on first use: which ones did is what the orientation chose.
        for (const char* name : kTemplateNames) engine::Templates::Unregister(name);
        sdk::DevicePlugin::Install(plugin);
        Larkspire::NativeInterface::Reset();
        engine::Screen::Reset();
        engine::Screen::SetOrientation(ScreenOrientation::Portrait);
        Engine().System<engine::InputSystem>();
        auto camera = engine::GameObject::Create("Main Camera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
    }
    // A test may end with its flow unanswered, the lock held and a callback that captures this
    // fixture. The lock is released and LSConsent is reset here with the other process-wide state,
    // before the next test starts.
    ~LSConsentTest() override {
        ScreenLock::Unlock();
        sdk::DevicePlugin::Install(nullptr);
        Larkspire::NativeInterface::Reset();
        engine::Screen::Reset();
        LSConsent::Reset();
    }

    // The native interface is reset after the edit, so that the next question about the country is
    // answered from the changed plugin.
    void Country(const std::string& code) {
        plugin->Edit([&](auto& s) { s.countryCodes = {code}; });
        Larkspire::NativeInterface::Reset();
    }
    // Counts each finished flow, then runs one frame so that newly made objects are ready to be
    // looked at and clicked. Tests that must prove a callback comes inside the call use
    // LSConsent::Begin directly.
    void Begin() {
        LSConsent::Begin([this] { ++finished; });
        Frames(1);
    }
    engine::GameObject* Find(const std::string& path) { return engine::InputScript::FindPath(path); }
    // A missing object and a hidden one both count as not shown, and so does an active object
    // under an inactive parent.
    bool Shown(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // A press and release at the centre of the object through the pointer path.
    void Click(const std::string& path) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // checks still run.
        ASSERT_NE(Find(path), nullptr) << path;
        auto script = engine::InputScript::Parse("+1 click " + path + "\n");
        ASSERT_TRUE(script) << path;
        script->Play();
        // Bounded, so that a script that cannot finish fails at the check below instead of hanging
        // the test.
        for (int i = 0; i < 120 && engine::InputScript::Playing(); ++i) Frames(1);
        ASSERT_TRUE(engine::Input::System().FinishScript()) << path;
        Frames(1);
    }
    // The start button's look: 0 inactive, 1 active, -1 neither.
    int Look(ConsentPanel* panel) {
        const auto& sprite = panel->startButtonImage->sprite();
        for (size_t i = 0; i < panel->buttonSprites.size(); ++i)
            if (panel->buttonSprites[i] == sprite) return static_cast<int>(i);
        return -1;
    }
    // Each entry is the call's name followed by its arguments as a list, such as OpenURL
    // ["address"].
    std::vector<std::string> Opened() { return plugin->CallsOf("OpenURL"); }

    // Members are made before the constructor body runs, so the plugin exists when it is installed
    // there. The fixture shares ownership to edit its state and read its calls.
    std::shared_ptr<sdk::RecordingDevicePlugin> plugin = std::make_shared<sdk::RecordingDevicePlugin>();
    int finished = 0;
};

// The region picks the panel and the orientation picks its template. Korea is recognised as "KR"
// and as "ko_KR", Brazil gets the same panel as Germany and France, and the world panel has one
// template for both orientations tried.
TEST_F(LSConsentTest, PanelByRegionAndOrientation) {
    struct Case {
        std::string country;
        ScreenOrientation orientation;
        const char* panel;     // none: agreed, nothing shown
        const char* resource;  // the template that was loaded for it
    };
    const Case cases[] = {
        {"KR", ScreenOrientation::Portrait, "ConsentKR", "ConsentKR_Portrait"},
        {"ko_KR", ScreenOrientation::LandscapeLeft, "ConsentKR", "ConsentKR_Landscape"},
        {"KR", ScreenOrientation::LandscapeRight, "ConsentKR", "ConsentKR_Landscape"},
        {"KR", ScreenOrientation::Unknown, "ConsentKR", "ConsentKR_Unknown"},
        {"DE", ScreenOrientation::Portrait, "ConsentEU", "ConsentEU_Portrait"},
        {"BR", ScreenOrientation::LandscapeLeft, "ConsentEU", "ConsentEU_Landscape"},
        {"FR", ScreenOrientation::PortraitUpsideDown, "ConsentEU", "ConsentEU_PortraitUpsideDown"},
        {"US", ScreenOrientation::Portrait, "ConsentWorld", "ConsentWorld"},
        {"JP", ScreenOrientation::LandscapeLeft, "ConsentWorld", "ConsentWorld"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country + " " + c.resource);
        LSConsent::Reset();
        // Panels live under this object and are reused while it exists. Removing it makes the case
        // build its panel anew and load a template, which the check of Has relies on.
        if (engine::GameObject* old = Find("LSConsent")) engine::GameObject::DestroyImmediate(old);
        for (const char* name : kTemplateNames) engine::Templates::Unregister(name);
        Country(c.country);
        engine::Screen::SetOrientation(c.orientation);
        Begin();
        EXPECT_TRUE(Shown(std::string("LSConsent/") + c.panel));
        EXPECT_TRUE(engine::Templates::Has(c.resource));
        for (const char* other : {"ConsentKR", "ConsentEU", "ConsentWorld"})
            EXPECT_TRUE(std::string(other) == c.panel || !Shown(other)) << other;
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(ScreenLock::IsLock());
        EXPECT_NE(engine::EventSystem::current(), nullptr);
    }
    // The portrait-like names reach the portrait layout; only the landscapes have their own.
    EXPECT_EQ(LSConsent::PanelResource("ConsentKR_", ScreenOrientation::AutoRotation),
              "ConsentKR_AutoRotation");
    // Both landscapes share one suffix, while AutoRotation above keeps its own name.
    EXPECT_EQ(LSConsent::PanelResource("ConsentEU_", ScreenOrientation::LandscapeRight),
              "ConsentEU_Landscape");
}

// The general agreement under "TOS_Agreed" is enough in Korea too, although the Korean panel
// itself stores its answer under another key.
TEST_F(LSConsentTest, AgreedTermsFinishInsideBeginWhateverTheRegion) {
    for (const char* country : {"KR", "DE", "US"}) {
        SCOPED_TRACE(country);
        Country(country);
        engine::Preferences::SetString("TOS_Agreed", "yes");
        const int before = finished;
        // Called directly and not through the helper, whose extra frame would hide a callback that
        // comes late.
        LSConsent::Begin([this] { ++finished; });
        EXPECT_EQ(finished, before + 1) << "inside the call";
        EXPECT_FALSE(ScreenLock::IsLock());
        EXPECT_FALSE(Shown("ConsentKR") || Shown("ConsentEU") || Shown("ConsentWorld"));
        EXPECT_NE(Find("LSConsent"), nullptr) << "the consent component is made even so";
    }
}

// The start button is pressed with no toggle, with one and with both, and just the last press
// finishes the flow. The answer goes to "LS_TermsAgree" and no ad choice is stored, as this panel
// does not ask for one.
TEST_F(LSConsentTest, KoreanPanelNeedsBothTogglesAndStoresTheOlderAgreementOnly) {
    // A store on disk, so a second reader sees only what was saved.
    const auto file = dir.Path() / "consent.db";
    engine::Preferences::Install(engine::SqlitePreferences::Open(file));
    Country("KR");
    Begin();
    auto* panel = Find("ConsentKR")->GetComponent<ConsentKR>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Look(panel), 0);
    const std::string label = panel->termsOfServicesLabel->text;
    EXPECT_NE(label.find("Larkspire runs this game"), std::string::npos) << label;
    EXPECT_NE(label.find("https://www.larkspire.example/privacy"), std::string::npos) << label;
    EXPECT_NE(label.find("write to support@larkspire.example. Any other question: support@larkspire.example"),
              std::string::npos)
        << label;
    // FormatLabel leaves a placeholder standing when it has no argument for it, so a remaining
    // brace would mean that a value was not passed.
    EXPECT_EQ(label.find('{'), std::string::npos) << label;

    Click("ConsentKR/StartButton");
    Click("ConsentKR/termsOfServiceToggle");
    EXPECT_EQ(Look(panel), 0);
    Click("ConsentKR/StartButton");
    EXPECT_EQ(finished, 0) << "one agreement is not enough";
    EXPECT_FALSE(engine::Preferences::HasKey("LS_TermsAgree"));
    EXPECT_TRUE(ScreenLock::IsLock());
    Click("ConsentKR/protectionPolicyToggle");
    EXPECT_EQ(Look(panel), 1);
    Click("ConsentKR/StartButton");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(engine::Preferences::GetInt("LS_TermsAgree", 0), 1);
    // The second reader opens the file anew, so it cannot see a value that is still held in the
    // first store's memory.
    EXPECT_EQ(engine::SqlitePreferences::Open(file)->GetInt("LS_TermsAgree", 0), 1) << "saved at once";
    EXPECT_FALSE(engine::Preferences::HasKey("Targeting_Ads_Agreed"));
    EXPECT_FALSE(ScreenLock::IsLock());
    EXPECT_FALSE(Shown("ConsentKR"));

    // The next start: the stored agreement counts, nothing is shown.
    LSConsent::Begin([this] { ++finished; });
    // The callback has already run when Begin returns; no frame was needed.
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(Shown("ConsentKR"));
    EXPECT_FALSE(ScreenLock::IsLock());
}

// The terms alone are enough to go on, yet the button keeps look 0 until the ad toggle is on as
// well. The look is therefore no sign of whether a press works here. The ad choice is stored
// either way, as "no" or "yes".
TEST_F(LSConsentTest, ConsentCountryStartsWithTheTermsAloneInItsInactiveLook) {
    struct Case {
        bool targeting;
        int look;
        const char* stored;
    };
    for (const Case& c : {Case{false, 0, "no"}, Case{true, 1, "yes"}}) {
        SCOPED_TRACE(c.targeting);
        // Without this the second case would find the agreement of the first, finish inside Begin
        // and show no panel to click on.
        for (const char* key : {"TOS_Agreed", "Targeting_Ads_Agreed"}) engine::Preferences::DeleteKey(key);
        Country("DE");
        Begin();
        auto* panel = Find("ConsentEU")->GetComponent<ConsentEU>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->termsOfServiceCompanyLabel->text,
                  "I agree to Larkspire's Terms of Service and Privacy Policy (required)");
        EXPECT_FALSE(panel->termsOfServiceToggle->isOn()) << "reset on every show of a new flow";
        Click("ConsentEU/termsOfServiceToggle");
        if (c.targeting) Click("ConsentEU/targetingAdsToggle");
        EXPECT_EQ(Look(panel), c.look);
        const int before = finished;
        Click("ConsentEU/StartButton");
        EXPECT_EQ(finished, before + 1);
        EXPECT_TRUE(Platform::IsTOSAgreed());
        EXPECT_EQ(engine::Preferences::GetString("Targeting_Ads_Agreed"), c.stored);
        EXPECT_FALSE(Shown("ConsentEU"));
        // The panel stays for the next flow, hidden and reset there.
        panel->termsOfServiceToggle->SetIsOnWithoutNotify(false);
        panel->targetingAdsToggle->SetIsOnWithoutNotify(false);
    }
}

TEST_F(LSConsentTest, StartWithoutTheRequiredTogglesDoesNothing) {
    struct Case {
        const char* country;
        const char* panel;
        std::vector<const char*> toggles;  // switched on first; none are enough
    };
    // Each case falls short in its own way: nothing switched on, one of the two Korean toggles, or
    // the optional ad toggle without the required terms.
    const Case cases[] = {
        {"KR", "ConsentKR", {}},    {"KR", "ConsentKR", {"protectionPolicyToggle"}},
        {"DE", "ConsentEU", {}},    {"DE", "ConsentEU", {"targetingAdsToggle"}},
        {"US", "ConsentWorld", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + std::to_string(c.toggles.size()));
        LSConsent::Reset();
        // A reused panel could bring along toggles switched on by the case before, and the press
        // would then be allowed.
        if (engine::GameObject* old = Find("LSConsent")) engine::GameObject::DestroyImmediate(old);
        Country(c.country);
        Begin();
        for (const char* t : c.toggles) Click(std::string(c.panel) + "/" + t);
        Click(std::string(c.panel) + "/StartButton");
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_TRUE(ScreenLock::IsLock());
        // The keys must be absent altogether: a refused press may not even store a "no".
        EXPECT_FALSE(engine::Preferences::HasKey("TOS_Agreed"));
        EXPECT_FALSE(engine::Preferences::HasKey("LS_TermsAgree"));
        EXPECT_FALSE(engine::Preferences::HasKey("Targeting_Ads_Agreed"));
    }
}

// The same click on a game button is made before and after agreeing. The first must be swallowed
// by the panel and the second must arrive, which also proves that the position was right all
// along.
TEST_F(LSConsentTest, WorldPanelAgreesWithTheTermsAndTheLockHoldsInputBelowUntilThen) {
    Country("US");
    // A button of the game, under the panel's backdrop.
    auto canvas = engine::GameObject::Create("GameCanvas");
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    auto under = engine::GameObject::Create("Under", canvas.get());
    // Beside the panel's card: the click lands on the panel's backdrop.
    auto* rect = under->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {80, 80};
    // Measured from the centre of a 720 by 1280 layout, the button covers x from -340 to -260 and
    // y from -620 to -540, so it lies near the lower left corner but still inside.
    rect->anchoredPosition = {-300, -580};
    under->AddComponent<engine::Image>();
    int pressed = 0;
    under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++pressed; });

    Begin();
    auto* panel = Find("ConsentWorld")->GetComponent<ConsentWorld>();
    EXPECT_EQ(panel->termsOfServiceLabel->text,
              "I agree to Larkspire's Terms of Service and Privacy Policy (required)");
    Click("GameCanvas/Under");
    EXPECT_EQ(pressed, 0);
    Click("ConsentWorld/termsOfServiceToggle");
    EXPECT_EQ(Look(panel), 1);
    // Switched on, off and on again, to show that the button's look follows the toggle both ways
    // and does not stay active after the first time.
    Click("ConsentWorld/termsOfServiceToggle");
    EXPECT_EQ(Look(panel), 0);
    Click("ConsentWorld/termsOfServiceToggle");
    Click("ConsentWorld/StartButton");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Platform::IsTOSAgreed());
    // Unlike the European panel, this one stores no ad choice, not even a "no".
    EXPECT_FALSE(engine::Preferences::HasKey("Targeting_Ads_Agreed"));
    EXPECT_FALSE(ScreenLock::IsLock());
    Click("GameCanvas/Under");
    EXPECT_EQ(pressed, 1);
}

// Links are followed on the European and world panels and on the ad-targeting panel, which is
// opened from the settings and not by Begin. The flows are never agreed to, so the finish count
// must stay 0 over the whole loop.
TEST_F(LSConsentTest, EachLinkOpensItsAddress) {
    struct Case {
        const char* country;  // none: the ad-targeting panel
        const char* path;
        const char* url;
    };
    const Case cases[] = {
        {"DE", "ConsentEU/TermsOfServiceLink", "https://www.larkspire.example/terms"},
        {"DE", "ConsentEU/PrivacyPolicyLink", "https://www.larkspire.example/privacy"},
        {"DE", "ConsentEU/AdvertisingPartnersLink", "https://www.larkspire.example/ad-partners"},
        {"US", "ConsentWorld/TermsOfServiceLink", "https://www.larkspire.example/terms"},
        {"US", "ConsentWorld/PrivacyPolicyLink", "https://www.larkspire.example/privacy"},
        {"US", "ConsentWorld/AdvertisingPartnersLink", "https://www.larkspire.example/ad-partners"},
        {nullptr, "ConsentTargetingAds/AdvertisingPartnersLink", "https://www.larkspire.example/ad-partners"},
        {nullptr, "ConsentTargetingAds/HereLink", "https://www.larkspire.example/privacy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.country) {
            Country(c.country);
            Begin();
        } else {
            LSConsent::ShowOptOutAdsSetting();
            Frames(1);
        }
        // Opening the panel may have made calls of its own; after this the list must hold exactly
        // the one address of the clicked link.
        plugin->ClearCalls();
        Click(c.path);
        EXPECT_EQ(Opened(), (std::vector<std::string>{std::string("OpenURL [\"") + c.url + "\"]"}));
        EXPECT_EQ(finished, 0) << "a link agrees to nothing";
        Platform::SetRecoverPoint("");
    }
}

// A switch is stored when it is clicked, not when the panel is saved. Saving closes the panel,
// releases the lock and runs the callback if there is one.
TEST_F(LSConsentTest, OptOutPanelShowsTheStoredStateWritesEachSwitchAndCallsBackOnSave) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        // With an argument this writes the choice; without one, as below, it reads it.
        Platform::IsTargetingAdsAgreed(stored);
        int saved = 0;
        LSConsent::ShowOptOutAdsSetting([&] { ++saved; });
        Frames(1);
        auto* panel = Find("ConsentTargetingAds")->GetComponent<ConsentTargetingAds>();
        ASSERT_NE(panel, nullptr);
        // The first pass leaves the reused panel switched on, so in the second pass this fails
        // unless showing the panel reads the stored choice again.
        EXPECT_EQ(panel->targetingAdsToggle->isOn(), stored);
        EXPECT_EQ(Platform::IsTargetingAdsAgreed(), stored) << "showing writes nothing";
        EXPECT_TRUE(ScreenLock::IsLock());
        Click("ConsentTargetingAds/targetingAdsToggle");
        EXPECT_EQ(Platform::IsTargetingAdsAgreed(), !stored) << "written at once";
        // The second click puts the stored value back, which shows that switching is written in
        // both directions.
        Click("ConsentTargetingAds/targetingAdsToggle");
        EXPECT_EQ(Platform::IsTargetingAdsAgreed(), stored);
        EXPECT_EQ(saved, 0);
        Click("ConsentTargetingAds/SaveButton");
        EXPECT_EQ(saved, 1);
        EXPECT_FALSE(Shown("ConsentTargetingAds"));
        EXPECT_FALSE(ScreenLock::IsLock());
    }
    // Made once: the second show reused the first panel.
    int panels = 0;
    // The comparison adds 1 for each child of that name. Hidden children count too, so a second
    // panel could not go unnoticed.
    for (auto& child : Find("LSConsent")->children()) panels += child->name() == "ConsentTargetingAds";
    EXPECT_EQ(panels, 1);
    // Without a callback, saving only closes.
    LSConsent::ShowOptOutAdsSetting();
    Frames(1);
    Click("ConsentTargetingAds/SaveButton");
    EXPECT_FALSE(Shown("ConsentTargetingAds"));
    EXPECT_FALSE(ScreenLock::IsLock());
}

TEST_F(LSConsentTest, APanelIsMadeOnceAndReusedByTheNextFlow) {
    Country("US");
    Begin();
    engine::GameObject* first = Find("ConsentWorld");
    // Adds 10 and not 1 to tell the callbacks apart: the final 10 means this one ran once. The
    // replaced callback alone would give 1, and both together 11.
    LSConsent::Begin([this] { finished += 10; });  // asked again before agreeing
    Frames(1);
    // The same object and not an equal one: the second flow shows the panel that is already there.
    EXPECT_EQ(Find("ConsentWorld"), first);
    int panels = 0;
    for (auto& child : Find("LSConsent")->children()) panels += child->name() == "ConsentWorld";
    EXPECT_EQ(panels, 1);
    Click("ConsentWorld/termsOfServiceToggle");
    Click("ConsentWorld/StartButton");
    EXPECT_EQ(finished, 10) << "one finish, with the callback of the flow that runs";
}

// The reference size is turned to 1136 by 640 for LandscapeLeft alone; LandscapeRight keeps the
// upright 640 by 1136, although it shares the landscape panel template.
TEST_F(LSConsentTest, CanvasLayoutFollowsTheOrientationLandscapeLeftOnly) {
    struct Case {
        ScreenOrientation orientation;
        engine::Vector2 reference;
    };
    for (const Case& c : {Case{ScreenOrientation::LandscapeLeft, {1136, 640}},
                          Case{ScreenOrientation::LandscapeRight, {640, 1136}},
                          Case{ScreenOrientation::Portrait, {640, 1136}}}) {
        engine::Screen::SetOrientation(c.orientation);
        // The old canvas is removed so that Begin has to make one for the orientation just set.
        if (engine::GameObject* old = Find("LSConsent")) engine::GameObject::DestroyImmediate(old);
        LSConsent::Reset();
        Country("KR");
        Begin();
        auto* scaler = Find("LSConsent")->GetComponent<engine::CanvasScaler>();
        EXPECT_EQ(scaler->referenceResolution.x, c.reference.x);
        EXPECT_EQ(scaler->referenceResolution.y, c.reference.y);
    }
}

// Tries an empty text, a value of the wrong type and fields left out. The number is reported and
// leaves its field empty, while a field that is left out keeps its usual value, as the terms
// address shows. The complaints do not stop the panel from being shown.
TEST_F(LSConsentTest, SettingsWithAnEmptyFieldAssertAndTheFlowGoesOn) {
    std::filesystem::create_directories(engine::DataFolder::Path() / "settings");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Begin reads it.
    std::ofstream(engine::DataFolder::Path() / "settings" / "LSConsentSetting.json")
        << R"({"emailAddressForCRM": "", "companyDisplayName": 7})";
    Country("KR");
    Begin();
    EXPECT_TRUE(Log().ContainsSubstring("LSConsent_:_Fill_everything!"));
    EXPECT_TRUE(Log().ContainsSubstring("\"companyDisplayName\" is not a text"));
    EXPECT_TRUE(Shown("ConsentKR"));
    const LSConsentSetting& s = LSConsent::Setting();
    EXPECT_EQ(s.companyDisplayName, "");
    EXPECT_EQ(s.termsOfServiceURL, "https://www.larkspire.example/terms");
    EXPECT_FALSE(s.DidFillEverything());
}

// No settings file is written here, and the test above shows that a single empty field would turn
// DidFillEverything false.
TEST_F(LSConsentTest, ShippedSettingsFillEverything) {
    const LSConsentSetting s = LSConsentSetting::Load();
    EXPECT_TRUE(s.DidFillEverything());
    EXPECT_FALSE(Log().ContainsSubstring("Fill"));
}

// Skipping is no agreement: nothing is stored under any consent key, so it cannot be taken for one
// later. No LSConsent object is made either, unlike in a flow whose terms were agreed before.
TEST_F(LSConsentTest, SkippedFlowCallsBackInsideAndStoresNothing) {
    LSConsent::SetAsking(false);
    for (const char* country : {"KR", "DE", "US"}) {
        Country(country);
        const int before = finished;
        LSConsent::Begin([this] { ++finished; });
        EXPECT_EQ(finished, before + 1);
    }
    // Gives anything put off to a later frame the chance to show up before the checks.
    Frames(1);
    EXPECT_FALSE(ScreenLock::IsLock());
    EXPECT_EQ(Find("LSConsent"), nullptr);
    for (const char* key : {"TOS_Agreed", "LS_TermsAgree", "GDPR_Agreed", "Targeting_Ads_Agreed"})
        EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
}

TEST_F(LSConsentTest, ABrokenPanelTemplateNeverLetsThePlayerPastYetTheAdPanelNeverLocksForGood) {
    // Checked at load: a start button needs both looks.
    ConsentTemplates::RegisterTypes();
    EXPECT_FALSE(engine::UiTemplates::LoadFromText(
        "BrokenKR", "BrokenKR.json",
        R"({"name": "ConsentKR", "components": [{"type": "ConsentKR", "buttonSprites": ["consent_button_off"]}]})"));
    EXPECT_TRUE(Log().ContainsSubstring("\"buttonSprites\" is not a list of at least two sprite names"));
    // Templates without their panel component.
    ASSERT_TRUE(engine::UiTemplates::LoadFromText("ConsentKR_Portrait", "test", R"({"name": "ConsentKR"})"));
    ASSERT_TRUE(engine::UiTemplates::LoadFromText("ConsentTargetingAds", "test",
                                                  R"({"name": "ConsentTargetingAds"})"));
    Country("KR");
    Begin();
    EXPECT_TRUE(Log().ContainsSubstring("the \"ConsentKR_Portrait\" template has no panel of its kind"));
    EXPECT_EQ(finished, 0) << "no way past without agreeing";
    // The consent flow fails closed: with no panel to agree on, the lock stays and the callback
    // never comes.
    EXPECT_TRUE(ScreenLock::IsLock());

    int saved = 0;
    LSConsent::ShowOptOutAdsSetting([&] { ++saved; });
    // The ad panel fails the other way. Its choice is optional, so the callback runs inside the
    // call and the lock is off afterwards.
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(ScreenLock::IsLock()) << "nothing to show: the choice stays and the game goes on";
}

TEST(ConsentPanel, FormatLabelFillsNumberedPlaceholders) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // Three arguments, so the numbers 0 to 2 can be filled and {3} is the first without a value.
    const std::vector<std::string> args = {"Larkspire", "https://p", "a@b"};
    // Doubled braces become single ones and shield what is inside: "{{0}} is {0}" gives "{0} is
    // Larkspire". A number may be used twice, and a number without an argument, a name in braces
    // or a lone brace is left as it stands.
    for (const Case& c : {Case{"{0} and {1}", "Larkspire and https://p"}, Case{"{2}{2}", "a@ba@b"},
                          Case{"{{0}} is {0}", "{0} is Larkspire"}, Case{"{3} stays", "{3} stays"},
                          Case{"{x} {", "{x} {"}, Case{"no placeholder", "no placeholder"}}) {
        EXPECT_EQ(ConsentPanel::FormatLabel(c.format, args), c.expected) << c.format;
    }
}

}  // namespace
