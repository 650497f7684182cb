#pragma once
// Starts the analytics back end when the platform raises InitBAAS, publishes its two readiness
// flags (the result is written before the flag that the check finished, and readers test the
// finished flag first) and passes push tokens on.
#include <string>

#include "engine/core/Event.h"

class FirebaseInitializer {
  public:
    // The sender's name and the token.
    using OnTokenReceivedEvent = engine::Event<const std::string&, const std::string&>;

    // The back end's dependency check has finished, whatever its result.
    static bool FinishedCheckFirebase();
    // The check succeeded: analytics and crash reporting may be used.
    static bool CheckAndFixedFirebase();
    // The last push token.
    static const std::string& FirebaseDeviceToken();
    static OnTokenReceivedEvent& OnTokenReceived();

    // Tests set the flags directly.
    static void SetFinishedCheckFirebase(bool finished);
    static void SetCheckAndFixedFirebase(bool usable);

    // Subscribes to the platform's InitBAAS (before the first scene); once.
    static void Subscribe();
    // Starts the service's dependency check; its answer is handled on the main thread.
    static void Init();
    static void OnInitBAAS() { Init(); }
    // A push token from the messaging service (main thread).
    static void OnFIRTokenReceived(const std::string& sender, const std::string& token);
    // Unsubscribes the token handler and releases the service when it was usable (at quit).
    static void Release();
    // Both flags back to false, no token, no subscription (tests).
    static void Reset();
};
