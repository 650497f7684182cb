#pragma once
// The support desk bridge: sets the support service up when it is created (keys, options, the
// player's adid, vid and ad-targeting consent time), opens its FAQ and contact screens with the
// recover point set, and passes the push token on. One component on the persistent start-up
// object, made once the platform's start-up has run; its settings (apiKey, domainName, appID) come
// from assets/settings/HelpShiftManager.json, which a build supplies, and are never logged.
#include <string>

#include "engine/core/Component.h"

class HelpShiftManager : public engine::Component {
  public:
    static constexpr const char* kSettingsName = "HelpShiftManager";
    // The recover point's label while a support screen is open.
    static constexpr const char* kRecoverPoint = "HelpShift";

    // The settings file's values.
    HelpShiftManager();
    HelpShiftManager(std::string apiKey, std::string domainName, std::string appID);
    ~HelpShiftManager() override;

    std::string apiKey;
    std::string domainName;
    std::string appID;

    // Before the first scene: the push-token handler, subscribed once.
    static void RegisterStartupHooks();
    static void BeforeSceneLoad();
    // The push-token handler. A token before Instance is set is lost; the next one reaches the service.
    static void OnTokenReceived(const std::string& token);

    void Initialize();
    void ShowHelp();
    void ShowContact();
    void RegisterToken(const std::string& token);

    static HelpShiftManager* Instance();
    // No instance, the token handler unsubscribed (tests).
    static void Reset();

    void Awake() override;
};
