#pragma once
// The consent flow: before the game shows anything, a player who has not agreed to the terms
// sees one panel chosen by region (Korean: two required agreements; a consent country: the terms
// and optional ad targeting; elsewhere: the terms) and goes on only by agreeing. The settings
// popup opens a fourth panel that switches ad targeting later. The component sits on the canvas
// made from the template "LSConsent", above the screen lock; its panels are children made from
// their templates once and reused. Flags, locale and the consent-country test come through the
// service locator.
//
// Headless runs skip the flow unless asked for it (--consent): Begin then calls back at once and
// stores nothing. A window always asks.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "platform/consent/LSConsentSetting.h"

class ConsentPanel;
class ConsentKR;
class ConsentEU;
class ConsentWorld;
class ConsentTargetingAds;

class LSConsent : public engine::Component {
  public:
    static constexpr const char* kResourceName = "LSConsent";
    static constexpr const char* kEventSystemResource = "EventSystem";
    static constexpr const char* kWorldResource = "ConsentWorld";
    static constexpr const char* kTargetingAdsResource = "ConsentTargetingAds";
    // Above the screen lock's canvas (32767), below the system alert (40000).
    static constexpr int kSortingOrder = 33000;

    // Runs the flow; the callback comes once the terms are agreed (inside the call when they
    // already were).
    static void Begin(std::function<void()> callback);
    // The ad-targeting panel; the callback (may be none) comes when the player saves.
    static void ShowOptOutAdsSetting(std::function<void()> callback = {});
    // The consent component, found in the scene or made from its template, with the settings
    // loaded (the first time).
    static LSConsent* Instance();
    // Unlocks the screen and calls the stored callback (kept for a later finish).
    void FinishConsent();

    // What the flow reads, through the locator: the terms flag (the older "LS_TermsAgree" = 1
    // counts), the ad-targeting flag and whether the device's country is a consent country.
    static bool IsTOSAgreed();
    static bool IsTargetingAdsAgreed();
    static bool IsEU();

    // "ConsentKR_" + the orientation's name ("Portrait", "PortraitUpsideDown", "Unknown",
    // "AutoRotation"), or prefix + "Landscape" for either landscape.
    static std::string PanelResource(const std::string& prefix, engine::ScreenOrientation orientation);

    // Whether Begin shows a panel at all; the game turns it off for a headless run without
    // --consent.
    static void SetAsking(bool ask);
    static bool Asking();
    // Tests: no instance, no settings, no callback, asking again.
    static void Reset();

    static const LSConsentSetting& Setting();

    void OnEnable() override;
    std::string TypeName() const override { return "LSConsent"; }

    // The panels made so far.
    engine::Ref<ConsentEU> consentEU;
    engine::Ref<ConsentKR> consentKR;
    engine::Ref<ConsentWorld> consentWorld;
    engine::Ref<ConsentTargetingAds> consentTargetingAds;

  private:
    // A panel's template made a child of this object; none (and one error) when it fails.
    template <typename Panel>
    Panel* MakePanel(const std::string& resource);
    // Subscribes to the panel's done event and shows it (made first when needed); false when
    // it cannot be made.
    template <typename Panel>
    bool ShowPanel(engine::Ref<Panel>& slot, const std::string& resource, engine::Event<> Panel::*done);
    // The panel's start (or save) went through: unsubscribe, hide it, finish.
    void PanelDone(const engine::Ref<ConsentPanel>& panel);

    engine::Subscription panelDone_;
    static inline engine::Ref<LSConsent> _instance;
    static inline bool settingLoaded_ = false;
    static inline LSConsentSetting _settingInstance;
    static inline std::function<void()> _callback;
    static inline bool asking_ = true;
    static inline engine::ScreenOrientation orientation_ = engine::ScreenOrientation::Portrait;
};
