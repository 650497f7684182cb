#pragma once
// Cross-promotion postbacks to the attribution service: an impression or a click on a promotion
// for another app of the publisher, each one GET with the promoted app's id in the path and the
// campaign data in the query. The endpoints come from assets/settings/AppsFlyerCustomSender.json
// (clickURL, impressionURL; a build supplies them); an empty endpoint sends nothing.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

class AppsFlyerCustomSender {
  public:
    static constexpr const char* kSettingsName = "AppsFlyerCustomSender";
    // Keys in the order the caller added them.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static inline std::string clickURL;
    static inline std::string impressionURL;
    static constexpr const char* pubid = "larkspire";
    static constexpr const char* cost_model = "CPI";
    static constexpr const char* cost_currency = "USD";
    static const std::vector<std::string>& keys();
    static inline std::string adid;

    // After the first scene: the endpoints and the advertising id.
    static void RegisterStartupHooks();
    static void AfterSceneLoad();

    // The caller's map is not changed: the sender works on a copy.
    static void SendCPImpressionEvent(const Parameters& parameters);
    static void SendCPClickEvent(const Parameters& parameters);
    // Every required key present and an app id fit for the path.
    static bool ValidateParameters(const Parameters& parameters);
    static engine::Routine SendEventLog(std::string URL, std::string param);

    // Empty fields (tests).
    static void Reset();

  private:
    static void Send(const Parameters& parameters, bool impression);
};
