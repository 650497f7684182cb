/*
 * Implements the two event loggers that the factories hand out. An event's values are turned into
 * text once for the query, the debug line and the log file, while the analytics helper receives
 * the original values. The main logger adds item events, stage timing and session counts. Its
 * running stage lives in stageName, startTime and loggingStageEvent, backed by one preferences key
 * that carries an interrupted stage into a later run. StartStageEvent and EndStageEvent have to
 * alternate, because only one stage is timed at once.
 */
#include "platform/ZeltHelperInstance.h"

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/UrlEncoding.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/EventLogFile.h"
#include "platform/NativeInterface.h"
#include "platform/PlatformContext.h"
#include "platform/Profile.h"
#include "platform/ZeltHelper.h"
#include "platform/ZeltLight.h"
#include "services/FirebaseAnalyticsHelper.h"

namespace {

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;

std::string Seconds(double seconds) {
    return engine::FormatFloat(static_cast<float>(seconds));
}

}  // namespace

namespace EventLogText {

std::string Query(const std::string& eventName, const std::vector<std::string>& values) {
    std::string query = "&e=" + engine::UrlEncoding::Escape(eventName);
    // Numbers follow the position from 1, and an empty value still takes its number: {"x", "",
    // "3"} gives &v1=x&v2=&v3=3.
    for (size_t i = 0; i < values.size(); ++i)
        query += "&v" + std::to_string(i + 1) + "=" + engine::UrlEncoding::Escape(values[i]);
    return query;
}

// Unlike Query, this leaves the name and values unescaped, so the text is for reading and cannot
// be split back reliably.
std::string Debug(const std::string& head, const std::string& eventName,
                  const std::vector<std::string>& values) {
    std::string text = head + eventName;
    for (size_t i = 0; i < values.size(); ++i) text += " v" + std::to_string(i + 1) + ":" + values[i];
    return text;
}

std::vector<std::string> Texts(const std::vector<engine::Value>& ps) {
    std::vector<std::string> texts;
    texts.reserve(ps.size());
    for (const auto& p : ps) texts.push_back(p.ToText());
    return texts;
}

}  // namespace EventLogText

// Constructs no logger yet: ZeltHelper calls the factory at the first use. Assigning replaces a
// factory that is already in the slot.
void ZeltHelperInstance::RegisterFactory() {
    ZeltHelper::CreateInstance() = [] { return std::make_unique<ZeltHelperInstance>(); };
}

void ZeltHelperInstance::Init() {
    formatVersion = "2";
    // Without a platform context the app id stays empty and the store type falls back to
    // GoogleStore.
    const PlatformContext* context = PlatformContext::Instance();
    appID = context ? context->appID : std::string();
    version = Larkspire::NativeInterface::GetBundleVersion();
    // OS and deviceModel are stored already escaped, so they must not be escaped again when put
    // into a URL; version is stored as it comes.
    OS = engine::UrlEncoding::Escape(engine::SystemInfo::platformName());
    deviceModel = engine::UrlEncoding::Escape(engine::SystemInfo::DeviceModel());
    storeType = PlatformContext::StoreTypeName(context ? context->storeType
                                                       : PlatformContext::StoreType::GoogleStore);
}

void ZeltHelperInstance::OnApplicationPause(bool pause) {
    if (pause) {
        // Stores how long the stage has run so far: started at 100 and paused at 130.5 stores
        // 30.5. Coming back to the foreground does not remove the key; ending the stage does, or
        // the next start after reporting it.
        if (loggingStageEvent)
            engine::Preferences::SetFloat(kInterruptedStageKey,
                                          static_cast<float>(engine::Time::time() - startTime));
        // Follows the stage time because OnEndSession calls Preferences::Save, which then covers
        // that value too.
        OnEndSession();
    } else {
        OnStartSession();
    }
}

void ZeltHelperInstance::OnStartSession() {
    LarkspireDebugger::Log("ZeltHelperInstance.OnStartSession");
}

void ZeltHelperInstance::OnEndSession() {
    using Larkspire::Profile;
    LarkspireDebugger::Log("ZeltHelperInstance.OnEndSession");
    // Both times are read before the accumulated time is written below, so the event carries their
    // values from before that write.
    const float elapsed = Profile::ElapseTime();
    const float daily = Profile::DailySessionTime();
    Profile::AccumSessionTime(Profile::AccumSessionTime());
    const std::vector<std::string> values = {engine::FormatFloat(elapsed), engine::FormatFloat(daily),
                                             engine::FormatFloat(Profile::UsedMemory()),
                                             engine::FormatFloat(Profile::FPS())};
    const std::string query = EventLogText::Query("session", values);
    // Every pause counts as the end of a session, and so does quitting: three pauses and then a
    // quit run these lines four times.
    Profile::AccumSessionCount(Profile::AccumSessionCount() + 1);
    Profile::DailySessionCount(Profile::DailySessionCount() + 1);
    engine::Preferences::Save();
    // The session entry goes to the file only. It does not pass through LogEvent, so no analytics
    // event is sent for it.
    EventLogFile::Append("ZeltHelper", "session", values, query);
}

void ZeltHelperInstance::LogEvent(const std::string& eventName, const std::vector<engine::Value>& ps) {
    const std::vector<std::string> texts = EventLogText::Texts(ps);
    const std::string query = EventLogText::Query(eventName, texts);
    const std::string debug = EventLogText::Debug("ZeltHelperInstance.LogEvent:", eventName, texts);
    FirebaseAnalyticsHelper::logEvent(eventName, ps);
    LarkspireDebugger::Log(debug);
    EventLogFile::Append("ZeltHelper", eventName, texts, query);
}

void ZeltHelperInstance::LogItem(const char* eventName, const std::string& item, int count, int total,
                                 const std::string& where, float unitPrice) {
    // Values go out as v1 to v6 in this order, so reordering them changes what each number means.
    // The stage comes from the profile and not from stageName, which is empty between stages;
    // items moved there are booked on the stage started last.
    LogEvent(eventName, {item, std::to_string(count), std::to_string(total),
                         Larkspire::Profile::LastStageName(), where, unitPrice});
}

void ZeltHelperInstance::LogItemUse(const std::string& item, int count, int total, const std::string& where,
                                    float unitPrice) {
    LogItem("Tillbox.Use", item, count, total, where, unitPrice);
}

void ZeltHelperInstance::LogItemBuy(const std::string& item, int count, int total, const std::string& where,
                                    float unitPrice) {
    LogItem("Tillbox.Buy", item, count, total, where, unitPrice);
}

void ZeltHelperInstance::LogItemEarn(const std::string& item, int count, int total, const std::string& where,
                                     float unitPrice) {
    LogItem("Tillbox.Earn", item, count, total, where, unitPrice);
}

void ZeltHelperInstance::StartStageEvent(const std::string& stage) {
    // 1. A stage interrupted by a kill in the background is reported before the next one starts.
    if (engine::Preferences::HasKey(kInterruptedStageKey)) {
        // The leading -1 sets an interrupted stage apart from a finished one, which sends 1 or 0.
        // This must happen before LastStageName is overwritten further down, since the profile is
        // the source of the interrupted stage's name.
        LogEvent("clearinfo", {"-1", Seconds(engine::Preferences::GetFloat(kInterruptedStageKey)),
                               Larkspire::Profile::LastStageName(), "-1"});
        // Removed and saved at once, so the same interruption is not reported again at a later
        // start.
        engine::Preferences::DeleteKey(kInterruptedStageKey);
        engine::Preferences::Save();
    }
    // 2.
    LarkspireDebugger::Log("ZeltHelperInstance.StartStageEvent: " + stage +
                           " T:" + Seconds(engine::Time::time()));
    // 3. A running stage is simply replaced.
    LarkspireDebugger::Assert(!loggingStageEvent,
                              "stageEvent can only one at a time! : " + stageName + ":" + stage);
    // 4.
    stageName = stage;
    loggingStageEvent = true;
    // Item events and the interrupted-stage report read the name from here; EndStageEvent clears
    // stageName but leaves this one.
    Larkspire::Profile::LastStageName(stage);
    startTime = engine::Time::time();
}

void ZeltHelperInstance::EndStageEvent(bool state, int starCount, float narrowness) {
    // Read once, so the debug line and the event use the same moment: a stage started at 100 and
    // ended at 142.5 gives 42.5 in both.
    const double now = engine::Time::time();
    // 1.
    LarkspireDebugger::Log("ZeltHelperInstance.EndStageEvent : " + stageName + " T:" + Seconds(now) + "(" +
                           Seconds(now - startTime) + ")");
    // 2.
    LarkspireDebugger::Assert(loggingStageEvent, "First, call startStageEvent ");
    // Should the assert return, this keeps an unmatched end from reporting a duration measured
    // from an old startTime.
    if (!loggingStageEvent) return;
    // 3.
    loggingStageEvent = false;
    const double elapsed = now - startTime;
    // A failed stage sends -1 stars whatever the caller passed: (false, 2, 0.5) goes out with 0 as
    // the first value and -1 as the fourth.
    if (!state) starCount = -1;
    // 4.
    LogEvent("clearinfo", {state ? "1" : "0", Seconds(elapsed), stageName, std::to_string(starCount),
                           engine::FormatFloat(narrowness)});
    // 5.
    stageName.clear();
    // A stage that was paused and then ended normally has left its key behind. Without this
    // removal the next StartStageEvent would report it as interrupted.
    engine::Preferences::DeleteKey(kInterruptedStageKey);
    engine::Preferences::Save();
}

void ZeltLightInstance::RegisterFactory() {
    ZeltLight::CreateInstance() = [] { return std::make_unique<ZeltLightInstance>(); };
}

// Fills the fields in the constructor, where the main logger waits for Init, so an instance is
// complete as soon as the factory returns it.
ZeltLightInstance::ZeltLightInstance() {
    formatVersion = "2";
    const std::string bundle = Larkspire::NativeInterface::GetBundleIdentifier();
    // Takes the part after the last dot: com.example.game gives game. An identifier without a dot
    // is used whole.
    appID = bundle.substr(bundle.find_last_of('.') == std::string::npos ? 0 : bundle.find_last_of('.') + 1);
    version = Larkspire::NativeInterface::GetBundleVersion();
    OS = engine::UrlEncoding::Escape(engine::SystemInfo::platformName());
    deviceModel = engine::UrlEncoding::Escape(engine::SystemInfo::DeviceModel());
    storeType = "GoogleStore";
}

// Follows the same path as the main logger's LogEvent, but writes the debug line straight to the
// engine log and marks the file entry as ZeltLight.
void ZeltLightInstance::LogEvent(const std::string& eventName, const std::vector<engine::Value>& ps) {
    const std::vector<std::string> texts = EventLogText::Texts(ps);
    const std::string query = EventLogText::Query(eventName, texts);
    const std::string debug = EventLogText::Debug("ZeltLight.logEvent:", eventName, texts);
    FirebaseAnalyticsHelper::logEvent(eventName, ps);
    engine::Log::Info(debug);
    EventLogFile::Append("ZeltLight", eventName, texts, query);
}
