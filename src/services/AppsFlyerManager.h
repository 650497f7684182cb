#pragma once
// The install-attribution start-up: starts the service once the player may be tracked, switches
// tracking with the player's consent, hands the push token on for uninstall measurement and keeps
// the campaign name the callback component works out. One component on the persistent start-up
// object, made once the platform's start-up has run; its settings (AppKey, AppID) come from
// assets/settings/AppsFlyerManager.json, which a build supplies, and are never logged.
#include <string>

#include "engine/core/Component.h"

class AppsFlyerManager : public engine::Component {
  public:
    static constexpr const char* kSettingsName = "AppsFlyerManager";
    static constexpr const char* kCallbackObject = "AppsFlyerTrackerCallbacks";

    // The settings file's values.
    AppsFlyerManager();
    AppsFlyerManager(std::string appKey, std::string appId);
    ~AppsFlyerManager() override;

    std::string AppKey;
    std::string AppID;

    // Before the first scene: the consent and token handlers, each subscribed once.
    static void RegisterStartupHooks();
    static void BeforeSceneLoad();
    // The push token goes to uninstall measurement, started or not.
    static void OnTokenReceived(const std::string& token);

    void Initialize();
    void TrackingONOFF(bool turnOff);

    static AppsFlyerManager* Instance();
    static const std::string& CampaignName();
    static void CampaignName(std::string name);
    bool IsInitialized() const { return _isInitialized; }
    void IsInitialized(bool value) { _isInitialized = value; }

    // No instance, campaign "none", the handlers unsubscribed (tests).
    static void Reset();

    void Awake() override;

  private:
    bool _isInitialized = false;
};
