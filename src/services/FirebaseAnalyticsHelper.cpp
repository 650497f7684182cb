/*
 * Sends game events and user properties to the analytics back end, subject to the player's consent
 * and to whether the back end is usable. Events go through Dispatch to Send, which numbers their
 * values. User properties set early are queued until StartUp finds the back end ready, then sent.
 * One shared State holds that queue and the running stage, whose start and end calls must come in
 * pairs. Pausing stores the stage's elapsed time in the preferences, so that a later start can
 * report a stage that never ended.
 */
#include "services/FirebaseAnalyticsHelper.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "sdk/analytics/Analytics.h"
#include "services/FirebaseInitializer.h"

namespace {

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;
using Larkspire::Platform;
using Larkspire::Profile;

// Lives in a function-local static, so it is built on first use and the static methods work even
// without a component instance.
struct State {
    // Engine time at the start of the stage; meaningful only while loggingStageEvent is true.
    double startTime = 0;
    std::string stageName;
    std::string prefix;
    bool loggingStageEvent = false;
    // False means that user properties are queued in reserved; true means that they go straight to
    // the back end. StartUp makes the switch.
    bool isDoneReserve = false;
    std::vector<FirebaseAnalyticsHelper::UserProperty> reserved;
    engine::Subscription consent;
};

State& S() {
    static State state;
    return state;
}

engine::Event<>& QuitFunctions() {
    static engine::Event<> event;
    return event;
}

// Keeps the subscriptions made by logApplicationQuitEvent, so that Reset can drop them.
std::vector<engine::Subscription>& QuitSubscriptions() {
    static std::vector<engine::Subscription> subscriptions;
    return subscriptions;
}

std::string Seconds(double seconds) {
    return engine::FormatFloat(static_cast<float>(seconds));
}

// In a consent country nothing passes until the terms are agreed; nothing is kept either.
bool PassesConsentGate(const std::string& what) {
    // Where consent is not required, the terms are not looked at and everything passes.
    if (Platform::IsNeedTargetingAdsAgree() && !Platform::IsTOSAgreed()) {
        LarkspireDebugger::Log("FirebaseAnalyticsHelper: terms not agreed, dropped " + what);
        return false;
    }
    return true;
}

// Values are named by position, starting from v1: {"1", "12.5"} is sent as v1=1 and v2=12.5. The
// order of a call's values is therefore the event's format, and inserting one in the middle
// renames all that follow.
void Send(const std::string& name, const std::vector<engine::Value>& ps, bool usable) {
    sdk::AnalyticsParameters params;
    params.reserve(ps.size());
    for (size_t i = 0; i < ps.size(); ++i) params.emplace_back("v" + std::to_string(i + 1), ps[i].ToText());
    // An unusable back end skips only the sending; the debug line below is still written.
    if (usable) sdk::Analytics::Current()->LogEvent(name, params);
    std::string debug = "FirebaseAnalyticsHelper.logEvent: " + name;
    for (const auto& [key, value] : params) debug += " " + key + ":" + value;
    LarkspireDebugger::Log(debug);
}

// Fixes one layout for use, buy and earn events: v1 item, v2 count, v3 total, v4 last stage name,
// v5 where, v6 unit price.
void LogItem(const char* eventName, const std::string& item, int count, int total, const std::string& where,
             float unitPrice) {
    FirebaseAnalyticsHelper::logEvent(eventName, {item, count, total, Profile::LastStageName(), where, unitPrice});
}

}  // namespace

FirebaseAnalyticsHelper* FirebaseAnalyticsHelper::firebaseanalyticshelper = nullptr;

// Takes effect when StartUp reads it, so it has to be set before then. StartUp puts it after the
// version text: "1.2" with "b" is sent as "1.2b".
void FirebaseAnalyticsHelper::Prefix(const std::string& prefix) {
    S().prefix = prefix;
}

const std::string& FirebaseAnalyticsHelper::Prefix() {
    return S().prefix;
}

const std::string& FirebaseAnalyticsHelper::StageName() {
    return S().stageName;
}

void FirebaseAnalyticsHelper::logEvent(const std::string& eventName, const std::vector<engine::Value>& ps) {
    Dispatch(eventName, ps);
}

void FirebaseAnalyticsHelper::LogEvent(const std::string& eventName) {
    Dispatch(eventName, {});
}

void FirebaseAnalyticsHelper::Dispatch(const std::string& eventName, const std::vector<engine::Value>& ps) {
    if (!PassesConsentGate("event " + eventName)) return;
    std::string name = eventName;
    // Firebase event names allow letters, digits and underscores but no dots, so "Tillbox.Use"
    // goes out as "Tillbox_Use".
    std::replace(name.begin(), name.end(), '.', '_');
    const bool usable = FirebaseInitializer::CheckAndFixedFirebase();
    if (!usable) LarkspireDebugger::LogError("FirebaseAnalyticsHelper: the analytics back end cannot be used, " + name);
    Send(name, ps, usable);
}

// The consent gate comes first, so a property refused here is not queued either and must be set
// again after the terms are agreed.
void FirebaseAnalyticsHelper::SetUserProperty(const std::string& key, const std::string& value) {
    if (!PassesConsentGate("user property " + key)) return;
    if (S().isDoneReserve)
        sdk::Analytics::Current()->SetUserProperty(key, value);
    else
        ReserveUserProperty(key, value);
}

void FirebaseAnalyticsHelper::ReserveUserProperty(const std::string& key, const std::string& value) {
    LarkspireDebugger::Assert(!S().isDoneReserve,
                              "FirebaseAnalyticsHelper: reserve user properties in start-up hooks or at component "
                              "creation only : " + key);
    // Repeated keys are kept in order, so on replay the value reserved last is also sent last.
    S().reserved.push_back({key, value});
}

const std::vector<FirebaseAnalyticsHelper::UserProperty>& FirebaseAnalyticsHelper::ReservedUserProperties() {
    return S().reserved;
}

bool FirebaseAnalyticsHelper::IsDoneReserve() {
    return S().isDoneReserve;
}

void FirebaseAnalyticsHelper::SetDoneReserve(bool done) {
    S().isDoneReserve = done;
}

void FirebaseAnalyticsHelper::startStageEvent(const std::string& stage) {
    // A stage left in the background and never ended (the app was killed) is reported first.
    if (engine::Preferences::HasKey(kInterruptedStageKey)) {
        // The first -1 marks an interrupted stage, where endStageEvent sends 1 for cleared and 0
        // for failed; the last -1 means no star count. This has to run before LastStageName is
        // overwritten below, since that still names the interrupted stage.
        logEvent("clearinfo", {"-1", Seconds(engine::Preferences::GetFloat(kInterruptedStageKey)),
                               Profile::LastStageName(), "-1"});
        // Removed at once, so the same interruption is not reported again at the next start.
        engine::Preferences::DeleteKey(kInterruptedStageKey);
    }
    LarkspireDebugger::Log("FirebaseAnalyticsHelper.startStageEvent: " + stage);
    LarkspireDebugger::Assert(!S().loggingStageEvent,
                              "stageEvent can only one at a time! : " + S().stageName + ":" + stage);
    S().loggingStageEvent = true;
    S().stageName = stage;
    Profile::LastStageName(stage);
    S().startTime = engine::Time::time();
}

// Sends the stage's result, duration, name and stars, then closes it. Started at 100 and ended at
// 142.5 with three stars, a cleared stage gives v1=1, a duration of 42.5 seconds, the stage name
// and v4=3; a failed one gives v1=0 and v4=-1 whatever starCount is.
void FirebaseAnalyticsHelper::endStageEvent(bool state, int starCount) {
    LarkspireDebugger::Log("FirebaseAnalyticsHelper.endStageEvent: " + S().stageName);
    LarkspireDebugger::Assert(S().loggingStageEvent, "First, call startStageEvent ");
    // Without a running stage, startTime and stageName don't describe anything, so no event is
    // sent.
    if (!S().loggingStageEvent) return;
    S().loggingStageEvent = false;
    logEvent("clearinfo", {state ? "1" : "0", Seconds(engine::Time::time() - S().startTime), S().stageName,
                           state ? std::to_string(starCount) : std::string("-1")});
    S().stageName.clear();
    // A pause during this stage may have stored its time; left in place, the next start would
    // report a finished stage as interrupted.
    engine::Preferences::DeleteKey(kInterruptedStageKey);
}

void FirebaseAnalyticsHelper::logItemUse(const std::string& item, int count, int total, const std::string& where,
                                         float unitPrice) {
    LogItem("Tillbox.Use", item, count, total, where, unitPrice);
}

void FirebaseAnalyticsHelper::logItemBuy(const std::string& item, int count, int total, const std::string& where,
                                         float unitPrice) {
    LogItem("Tillbox.Buy", item, count, total, where, unitPrice);
}

void FirebaseAnalyticsHelper::logItemEarn(const std::string& item, int count, int total, const std::string& where,
                                          float unitPrice) {
    LogItem("Tillbox.Earn", item, count, total, where, unitPrice);
}

engine::Event<>& FirebaseAnalyticsHelper::quitFunctions() {
    return QuitFunctions();
}

void FirebaseAnalyticsHelper::logApplicationQuitEvent(const std::string& eventName,
                                                      const std::vector<engine::Value>& ps) {
    // Name and values are copied at registration, so the event reports them as they were then, not
    // as they are at quit. Each call adds a subscription, and registering the same event twice
    // sends it twice.
    QuitSubscriptions().push_back(QuitFunctions().Subscribe([eventName, ps] { logEvent(eventName, ps); }));
}

engine::Routine FirebaseAnalyticsHelper::CoLogEventToFirebase(std::string eventName, std::vector<engine::Value> ps) {
    co_await engine::WaitSeconds(1);
    // Gives the back end's check up to ten more seconds after the first one, about eleven in all.
    // When the time is up the usability test below still decides, so the event is either sent or
    // only noted in the log.
    for (int waits = 0; !FirebaseInitializer::FinishedCheckFirebase() && waits < 10; ++waits) {
        LarkspireDebugger::Log("FirebaseAnalyticsHelper.CoLogEventToFirebase: waiting for the back end, " + eventName);
        co_await engine::WaitSeconds(1);
    }
    if (FirebaseInitializer::CheckAndFixedFirebase())
        Send(eventName, ps, true);
    else
        LarkspireDebugger::Log("FirebaseAnalyticsHelper.CoLogEventToFirebase: back end not usable, " + eventName);
}

void FirebaseAnalyticsHelper::LogTransaction(const std::string& productId, double localizedPrice,
                                             const std::string& isoCurrencyCode, const std::string& transactionId) {
    sdk::Analytics::Current()->LogTransaction(productId, localizedPrice, isoCurrencyCode, transactionId);
}

void FirebaseAnalyticsHelper::Subscribe() {
    // Makes repeated calls harmless; a second subscription would set each property twice per
    // change.
    if (S().consent.Active()) return;
    S().consent = Platform::OnChangeConsentAgree().Subscribe([](Platform::CONSENT type, bool agreed) {
        const std::string value = agreed ? "True" : "False";
        if (type == Platform::CONSENT::TOS_Agreed)
            SetUserProperty("agreed_tos", value);
        else if (type == Platform::CONSENT::Targeting_Ads_Agreed)
            SetUserProperty("agreed_ad_targeting", value);
    });
}

// Clears what is held in memory only; a stored interrupted-stage time stays in the preferences.
void FirebaseAnalyticsHelper::Reset() {
    S().startTime = 0;
    S().stageName.clear();
    S().prefix.clear();
    S().loggingStageEvent = false;
    S().isDoneReserve = false;
    S().reserved.clear();
    S().consent = {};
    QuitSubscriptions().clear();
    firebaseanalyticshelper = nullptr;
}

void FirebaseAnalyticsHelper::Awake() {
    firebaseanalyticshelper = this;
}

void FirebaseAnalyticsHelper::Start() {
    LarkspireDebugger::Log("FirebaseAnalyticsHelper.Start");
    StartRoutine(StartUp());
}

void FirebaseAnalyticsHelper::OnDestroy() {
    // Compares first, so that destroying an older component does not clear the pointer to a newer
    // one.
    if (firebaseanalyticshelper == this) firebaseanalyticshelper = nullptr;
}

// Waits frame by frame until the back end check has finished, then identifies the user, sends the
// version properties and replays the queue. If consent or the back end is missing it ends early,
// with isDoneReserve still false and the queue untouched.
engine::Routine FirebaseAnalyticsHelper::StartUp() {
    LarkspireDebugger::Log("FirebaseAnalyticsHelper.StartUp");
    if (!PassesConsentGate("start-up")) co_return;
    while (!FirebaseInitializer::FinishedCheckFirebase()) co_await engine::NextFrame();
    if (!FirebaseInitializer::CheckAndFixedFirebase()) {
        LarkspireDebugger::Log("FirebaseAnalyticsHelper.StartUp: back end not usable, properties stay reserved");
        co_return;
    }
    // Must be set before the calls below: with the flag false, SetUserProperty would put each
    // property back into the queue instead of sending it.
    S().isDoneReserve = true;
    sdk::Analytics::Current()->SetUserId(Profile::ADID());
    SetUserProperty("vid", Profile::VID());
    SetUserProperty("iv", Profile::InstallVersion() + S().prefix);
    SetUserProperty("v", Larkspire::NativeInterface::GetBundleVersion() + S().prefix);
    // Moved to a local first, so the loop does not walk the shared queue and no entry remains
    // there to be sent again.
    const std::vector<UserProperty> reserved = std::move(S().reserved);
    S().reserved.clear();
    // Replay comes after the built-in properties, so a reserved "v" or "iv" is sent later than the
    // value set above. Each entry passes the consent gate again here.
    for (const UserProperty& property : reserved) SetUserProperty(property.key, property.value);
    LarkspireDebugger::Log("FirebaseAnalyticsHelper.StartUp: done");
}

void FirebaseAnalyticsHelper::OnApplicationPause(bool pause) {
    if (!pause) {
        LarkspireDebugger::Log("FirebaseAnalyticsHelper: resumed");
        return;
    }
    // Stores the time played so far, since the app may be killed in the background without another
    // call. A later pause in the same stage overwrites it with the longer time.
    if (S().loggingStageEvent)
        engine::Preferences::SetFloat(kInterruptedStageKey, static_cast<float>(engine::Time::time() - S().startTime));
    StartRoutine(OnSessionEnd());
}

engine::Routine FirebaseAnalyticsHelper::OnSessionEnd() {
    LarkspireDebugger::Log("FirebaseAnalyticsHelper.OnSessionEnd");
    // Both figures are read before the profile writes below, so the event reports them as they
    // stood when the session ended.
    const float elapsed = Profile::ElapseTime();
    const float daily = Profile::DailySessionTime();
    // The accumulated total as read already holds this stretch; adding the elapsed time again
    // would count it twice.
    Profile::AccumSessionTime(Profile::AccumSessionTime());
    Profile::AccumSessionCount(Profile::AccumSessionCount() + 1);
    Profile::DailySessionCount(Profile::DailySessionCount() + 1);
    // Written out before the event is logged, so the counters don't depend on the logging.
    engine::Preferences::Save();
    // Positions: v1 elapsed time, v2 daily session time, v3 used memory, v4 frame rate.
    logEvent("session", {engine::FormatFloat(elapsed), engine::FormatFloat(daily),
                         engine::FormatFloat(Profile::UsedMemory()), engine::FormatFloat(Profile::FPS())});
    // The only co_await here, and what makes this function a coroutine; without it, the body would
    // need to return a Routine itself.
    co_await engine::NextFrame();
}

void FirebaseAnalyticsHelper::OnApplicationQuit() {
    // Quit handlers run first because they may still log events, which needs the back end that
    // Release gives up.
    QuitFunctions().Raise();
    FirebaseInitializer::Release();
}
