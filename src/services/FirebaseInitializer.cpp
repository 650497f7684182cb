/*
 * Waits for the platform's InitBAAS event, asks the analytics service to check its dependencies,
 * and publishes the answer as two atomic flags. The service's answer and the push tokens are both
 * queued to the main thread before anything here acts on them. Push tokens are subscribed to only
 * after a successful check, then go to listeners, to the event log and into the stored token.
 * State is one function-local struct shared by all the static methods.
 */
#include "services/FirebaseInitializer.h"

#include <atomic>

#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"
#include "platform/ZeltLight.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/push/PushMessaging.h"

namespace {

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;
using Larkspire::Platform;

constexpr size_t kTokenPiece = 64;

struct State {
    // Written on the main thread, read by anyone: the result before the finished flag.
    std::atomic<bool> usable{false};
    // Readers that load this as true with acquire order also see the usable value stored before
    // it.
    std::atomic<bool> finished{false};
    std::string deviceToken;
    engine::Subscription initBAAS;
    std::shared_ptr<sdk::PushMessaging> push;
    int tokenSubscription = 0;
    // Bumped by Reset so that a check still in flight from before is ignored.
    std::atomic<int> generation{0};
};

State& S() {
    static State state;
    return state;
}

void SubscribeTokens() {
    // A nonzero id means the handler is already attached, so a second successful check does not
    // deliver each token twice.
    if (S().tokenSubscription) return;
    S().push = sdk::PushMessaging::Current();
    S().tokenSubscription = S().push->SubscribeTokenReceived([](const std::string& token) {
        // The token is captured by value because the queued call runs after the callback's
        // reference may have ended.
        TaskManager::ExecuteOnMainThread(
            [token] { FirebaseInitializer::OnFIRTokenReceived("PushMessaging", token); });
    });
}

void OnCheckDone(const std::string& result) {
    bool usable = false;
    if (result == sdk::Analytics::kAvailable) {
        // Only where targeting consent is needed does the terms answer decide collection;
        // elsewhere the service's own setting is left untouched.
        if (Platform::IsNeedTargetingAdsAgree())
            sdk::Analytics::Current()->SetAnalyticsCollectionEnabled(Platform::IsTOSAgreed());
        SubscribeTokens();
        usable = true;
    } else {
        LarkspireDebugger::LogWarning("FirebaseInitializer: dependency check answered " + result);
    }
    // Keep this store ahead of the finished flag; swapped, a reader could see a finished check
    // with a stale result.
    S().usable.store(usable, std::memory_order_release);
    S().finished.store(true, std::memory_order_release);
}

}  // namespace

bool FirebaseInitializer::FinishedCheckFirebase() {
    return S().finished.load(std::memory_order_acquire);
}

bool FirebaseInitializer::CheckAndFixedFirebase() {
    return S().usable.load(std::memory_order_acquire);
}

const std::string& FirebaseInitializer::FirebaseDeviceToken() {
    return S().deviceToken;
}

FirebaseInitializer::OnTokenReceivedEvent& FirebaseInitializer::OnTokenReceived() {
    static OnTokenReceivedEvent event;
    return event;
}

void FirebaseInitializer::SetFinishedCheckFirebase(bool finished) {
    S().finished.store(finished, std::memory_order_release);
}

void FirebaseInitializer::SetCheckAndFixedFirebase(bool usable) {
    S().usable.store(usable, std::memory_order_release);
}

void FirebaseInitializer::Subscribe() {
    if (!S().initBAAS.Active()) S().initBAAS = Platform::InitBAAS().Subscribe(OnInitBAAS);
}

void FirebaseInitializer::Init() {
    LarkspireDebugger::Log("FirebaseInitializer.Init");
    // Captured before the request: if Reset raises the counter from 0 to 1 meanwhile, the late
    // answer still carries 0 and is dropped.
    const int generation = S().generation.load();
    sdk::Analytics::Current()->CheckAndFixDependencies([generation](const std::string& result) {
        TaskManager::ExecuteOnMainThread([generation, result] {
            if (generation == S().generation.load()) OnCheckDone(result);
        });
    });
}

void FirebaseInitializer::OnFIRTokenReceived(const std::string& sender, const std::string& token) {
    // Listeners run before the token is stored, so FirebaseDeviceToken still returns the previous
    // one during this event.
    OnTokenReceived().Raise(sender, token);
    std::vector<engine::Value> pieces;
    // A 150-character token becomes pieces of 64, 64 and 22; an empty token still yields one empty
    // piece.
    for (size_t at = 0; at <= token.size(); at += kTokenPiece) pieces.emplace_back(token.substr(at, kTokenPiece));
    ZeltLight::logEvent("devicetoken", pieces);
    S().deviceToken = token;
}

void FirebaseInitializer::Release() {
    if (!CheckAndFixedFirebase()) return;
    if (S().push && S().tokenSubscription) S().push->UnsubscribeTokenReceived(S().tokenSubscription);
    S().tokenSubscription = 0;
    S().push.reset();
    sdk::Analytics::Current()->Release();
}

void FirebaseInitializer::Reset() {
    ++S().generation;
    // Unlike Release, this detaches the handler whatever the usable flag says, and it leaves the
    // analytics service itself running.
    if (S().push && S().tokenSubscription) S().push->UnsubscribeTokenReceived(S().tokenSubscription);
    S().tokenSubscription = 0;
    S().push.reset();
    S().usable = false;
    S().finished = false;
    S().deviceToken.clear();
    S().initBAAS = {};
}
