#pragma once
// The one door of the game's analytics events and user properties. It drops everything in a
// consent country until the terms are agreed, turns dots of event names into underscores, names
// values positionally ("v1", "v2", ...), holds user properties back until its start-up step has
// named the user, logs a "session" event at every pause and can bracket a stage with "clearinfo"
// events. The component lives once on the persistent start-up object; its state is static.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

class FirebaseAnalyticsHelper : public engine::Component {
  public:
    static constexpr const char* kInterruptedStageKey = "FirebaseAnalytics.cielp";

    struct UserProperty {
        std::string key, value;
        bool operator==(const UserProperty&) const = default;
    };

    // The component once made (nothing reads it).
    static FirebaseAnalyticsHelper* firebaseanalyticshelper;

    static void Prefix(const std::string& prefix);
    static const std::string& Prefix();
    static const std::string& StageName();

    // Consent gate, dots to underscores, then the service when the back end is usable.
    static void logEvent(const std::string& eventName, const std::vector<engine::Value>& ps = {});
    // An event without parameters.
    static void LogEvent(const std::string& eventName);
    // Consent gate; to the service once the start-up step is done, else reserved.
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void ReserveUserProperty(const std::string& key, const std::string& value);
    static const std::vector<UserProperty>& ReservedUserProperties();
    static bool IsDoneReserve();
    // Tests start past the start-up step (properties go straight to the service) or before it.
    static void SetDoneReserve(bool done);

    static void startStageEvent(const std::string& stage);
    static void endStageEvent(bool state, int starCount = -1);

    static void logItemUse(const std::string& item, int count, int total, const std::string& where, float unitPrice);
    static void logItemBuy(const std::string& item, int count, int total, const std::string& where, float unitPrice);
    static void logItemEarn(const std::string& item, int count, int total, const std::string& where, float unitPrice);

    // Adds an action that logs the event when the application quits.
    static void logApplicationQuitEvent(const std::string& eventName, const std::vector<engine::Value>& ps = {});
    static engine::Event<>& quitFunctions();
    // Waits (at most about ten seconds) for the back end, then sends without gate or rename.
    static engine::Routine CoLogEventToFirebase(std::string eventName, std::vector<engine::Value> ps);

    // The engine analytics' report of one store transaction.
    static void LogTransaction(const std::string& productId, double localizedPrice, const std::string& isoCurrencyCode,
                               const std::string& transactionId);

    // Subscribes to the platform's consent changes (before the first scene); once.
    static void Subscribe();
    // Clears every static field and subscription (tests).
    static void Reset();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    std::string TypeName() const override { return "FirebaseAnalyticsHelper"; }

  private:
    // The gate, the rename and the send of both event calls.
    static void Dispatch(const std::string& eventName, const std::vector<engine::Value>& ps);
    engine::Routine StartUp();
    static engine::Routine OnSessionEnd();
};
