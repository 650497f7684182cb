/*
 * Writes debug messages to the engine log and, when consent and crash reporting permit, to the
 * crash log as well; failed assertions become exception entries carrying a stack trace. The
 * local-log switch and the advertising id are kept in TraceListener, not in the object, so they
 * outlast the fresh instance that BeforeSceneLoad installs. The later start-up hook hands
 * TraceListener the app's identity. Separately, Application fans one engine log handler out to a
 * list of registered functions.
 */
#include "platform/DebuggerInstance.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/StackTrace.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/SystemInfo.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/TraceListener.h"
#include "sdk/crash/CrashReports.h"
#include "services/FirebaseInitializer.h"

namespace Larkspire::Diagnostics {
namespace {

void ToCrashLog(std::string_view message) {
    // The order matters: with the gate closed, the crash-reporting check is not even run, and the
    // reporter is fetched only after both tests pass.
    if (DebuggerInstance::IsConsentGateOpen() && DebuggerInstance::IsCrashReportingUsable())
        sdk::CrashReports::Current()->Log(std::string(message));
}

struct Callbacks {
    std::vector<DebuggerInstance::Application::LogCallback> handlers;
    // The engine's id for CombinedLogCallback; 0 means it is not installed.
    int engineHandler = 0;
};

Callbacks& LogCallbacks() {
    static Callbacks callbacks;
    return callbacks;
}

void CombinedLogCallback(const engine::LogEntry& entry) {
    auto handlers = LogCallbacks().handlers;  // a handler may unregister
    for (auto h : handlers) h(entry.message, entry.stackTrace, entry.type);
}

}  // namespace

bool DebuggerInstance::EnableLocalLog() {
    return TraceListener::enableLocalLog;
}

void DebuggerInstance::EnableLocalLog(bool value) {
    TraceListener::enableLocalLog = value;
}

void DebuggerInstance::SetADID(std::string_view adid) {
    TraceListener::AddDefaultTable("adid", std::string(adid));
}

void DebuggerInstance::Assert(bool condition) {
    // A condition that holds returns first, so a passing assertion costs neither a consent lookup
    // nor a stack trace.
    if (condition || !IsConsentGateOpen()) return;
    std::string trace = BuildStackTrace(2);
    // The trace goes in twice, as part of the message and as the entry's own stack trace.
    engine::Log::Write(engine::LogType::Exception, assertPrefix + trace, trace);
}

void DebuggerInstance::Assert(bool condition, std::string_view message) {
    if (condition || !IsConsentGateOpen()) return;
    std::string text = assertPrefix;
    // Only the space character is replaced; tabs and line feeds stay. "bad id" becomes
    // "[ASSERT]_bad_id", followed by the trace on the next line.
    for (char c : message) text += c == ' ' ? '_' : c;
    std::string trace = BuildStackTrace(2);
    text += '\n';
    text += trace;
    engine::Log::Write(engine::LogType::Exception, text, trace);
}

void DebuggerInstance::Log(std::string_view message) {
    // The switch governs the engine log alone; the crash log gets the message either way, subject
    // to its own checks.
    if (EnableLocalLog()) engine::Log::Info(message);
    ToCrashLog(message);
}

void DebuggerInstance::LogWarning(std::string_view message) {
    engine::Log::Warning(message);
    ToCrashLog(message);
}

void DebuggerInstance::LogError(std::string_view message) {
    engine::Log::Error(message);
    ToCrashLog(message);
}

std::string DebuggerInstance::BuildStackTrace(int skipLine) {
    std::string trace = engine::StackTrace::Current();
    for (int i = 0; i < skipLine; ++i) {
        size_t end = trace.find('\n');
        // A line is cut only if a line feed ends it, so a short trace keeps its last line:
        // "a\nb\nc" gives "c" for a skip of 2 and also for 5.
        if (end != std::string::npos) trace.erase(0, end + 1);
    }
    return trace;
}

bool DebuggerInstance::IsConsentGateOpen() {
    // Worked out anew on every call, so a player's agreement takes effect with the next message or
    // assertion.
    return !(Platform::IsNeedTargetingAdsAgree() && !Platform::IsTOSAgreed());
}

bool DebuggerInstance::IsCrashReportingUsable() {
    return FirebaseInitializer::CheckAndFixedFirebase();
}

void DebuggerInstance::BeforeSceneLoad() {
    engine::Log::Info("--------------------- Set DebguggerInstance !!");
    // Replaces whatever debugger was set before this phase; a custom one has to be set afterwards
    // to stay.
    Debugger::SetDebuggerInstance(std::make_shared<DebuggerInstance>());
}

void DebuggerInstance::AfterSceneLoad() {
    TraceListener::Init({{"app_id", NativeInterface::GetBundleIdentifier()},
                         {"app_ver", NativeInterface::GetBundleVersion()},
                         {"store_type", "GoogleStore"},
                         {"device_model", engine::SystemInfo::DeviceModel()}});
}

void DebuggerInstance::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "DebuggerInstance",
                                   BeforeSceneLoad);
    engine::StartupHooks::Register(engine::StartupPhase::AfterSceneLoad, "DebuggerInstance", AfterSceneLoad);
}

// Adds the handler when reg is true and removes it when false. Adding one twice keeps a single
// entry, so one removal is enough; removing an unknown one changes nothing. A null handler is
// logged and ignored.
void DebuggerInstance::Application::RegisterLogCallback(LogCallback handler, bool reg) {
    if (!handler) {
        engine::Log::Error(std::string("Larkspire.Diagnostics.Debugger.Application::RegisterLogCallback - "
                                       "invalid handle, register : ") +
                           (reg ? "True" : "False"));
        return;
    }
    auto& cb = LogCallbacks();
    auto it = std::find(cb.handlers.begin(), cb.handlers.end(), handler);
    if (reg && it == cb.handlers.end()) cb.handlers.push_back(handler);
    if (!reg && it != cb.handlers.end()) cb.handlers.erase(it);
    // The engine handler exists exactly while the list has entries: the first registration
    // installs it and the last removal takes it out. The id must return to 0 here, or a later
    // registration would take it for installed and its handler would get no messages.
    if (cb.handlers.empty() && cb.engineHandler != 0) {
        engine::Log::RemoveHandler(cb.engineHandler);
        cb.engineHandler = 0;
    } else if (!cb.handlers.empty() && cb.engineHandler == 0) {
        cb.engineHandler = engine::Log::AddHandler(CombinedLogCallback);
    }
}

size_t DebuggerInstance::Application::HandlerCount() {
    return LogCallbacks().handlers.size();
}

}  // namespace Larkspire::Diagnostics
