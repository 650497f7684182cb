/*
 * Records a table of session facts once and, if consent allows, connects the engine's exception
 * and log hooks to the crash-reporting service. Init fills the table, starts a routine that waits
 * for the Firebase check before naming the user and install, and registers both handlers. The
 * handlers then run on their own whenever the engine reports something. All of it shares one state
 * object, which Reset takes apart again.
 */
#include "platform/TraceListener.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/DateFormat.h"
#include "engine/core/Guid.h"
#include "engine/core/Routine.h"
#include "engine/core/StackTrace.h"
#include "engine/core/Time.h"
#include "engine/core/UnhandledExceptions.h"
#include "engine/core/Value.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "platform/Profile.h"
#include "platform/TaskManager.h"
#include "sdk/crash/CrashReports.h"
#include "services/FirebaseInitializer.h"

namespace Larkspire::Diagnostics {
namespace {

// An engaged table doubles as the "started" flag. An exceptionHandler of 0 means that no handler
// is registered, which is what Reset tests for.
struct ListenerState {
    std::optional<TraceListener::Table> table;
    int exceptionHandler = 0;
    engine::RoutineHandle crashlytics;
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

engine::Routine CoInitCrashlytics() {
    while (!FirebaseInitializer::FinishedCheckFirebase()) co_await engine::NextFrame();
    // Asked only after the wait above, so the answer is not taken while the Firebase check is
    // still pending.
    if (DebuggerInstance::IsCrashReportingUsable()) {
        auto reporter = sdk::CrashReports::Current();
        reporter->SetUserId(Profile::ADID());
        reporter->SetCustomKey("it", Profile::InstallTimeStr());
        reporter->SetCustomKey("iv", Profile::InstallVersion());
    } else {
        Debugger::Log("TraceListener : crash reporting can not be used by the debugger");
    }
}

}  // namespace

std::string TraceListener::EventLog::ToString() const {
    return engine::FormatFloat(tick) + ":" + type + "\r\n" + condition + "\r\n" + stacktrace;
}

const std::vector<TraceListener::Filter>& TraceListener::filters() {
    static const std::vector<Filter> table = {
        {5.0f, 2, FilterType::Duplicate},   {5.0f, 5, FilterType::Duration},
        {20.0f, 10, FilterType::Duration},  {80.0f, 15, FilterType::Duration},
        {320.0f, 20, FilterType::Duration}, {320.0f, 0, FilterType::Duration}};
    return table;
}

void TraceListener::Init(const Table& param) {
    auto& state = State();
    if (state.table) return;
    Table table;
    table["startup"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    table["session"] = engine::Guid::NewV4();
    // The caller's entries are written last, so a param with the key "startup" or "session"
    // replaces the generated value.
    for (auto& [key, value] : param) table[key] = value;
    // Stored before the consent check, so Started() answers true and a second Init returns early
    // even when no hook was installed.
    state.table = std::move(table);

    if (!DebuggerInstance::IsConsentGateOpen()) return;
    state.crashlytics = ::TaskManager::StartCoroutine(CoInitCrashlytics());
    state.exceptionHandler = engine::UnhandledExceptions::AddHandler(OnUnresolvedExceptionHandler);
    DebuggerInstance::Application::RegisterLogCallback(OnLogCallbackHandler, true);
}

bool TraceListener::Started() {
    return State().table.has_value();
}

void TraceListener::AddDefaultTable(const std::string& key, const std::string& val) {
    auto& state = State();
    // An entry offered before Init is logged as an error and dropped; it is not kept for the table
    // that Init creates later.
    if (!state.table) {
        engine::Log::Error("AddDefaultTable defaultTable is null : " + key + "/" + val);
        return;
    }
    (*state.table)[key] = val;
}

const std::optional<TraceListener::Table>& TraceListener::DefaultTable() {
    return State().table;
}

void TraceListener::OnLogCallbackHandler(const std::string& condition, const std::string&,
                                         engine::LogType type) {
    if (type != engine::LogType::Exception) return;
    // Only Exception entries that contain the assert prefix go further. Everything up to the end
    // of the prefix is cut off, and the Assert type's name is put in front instead.
    size_t at = condition.find(DebuggerInstance::assertPrefix);
    if (at == std::string::npos) return;
    // The assertion's text goes to the crash-reporting log, so a report carries what failed
    // before it.
    std::string text = std::string(engine::LogTypeName(engine::LogType::Assert)) + ": " +
                       condition.substr(at + std::char_traits<char>::length(DebuggerInstance::assertPrefix));
    // Both conditions are asked at each call, so a gate that closes after Init stops the
    // forwarding although the callback stays registered.
    if (DebuggerInstance::IsConsentGateOpen() && DebuggerInstance::IsCrashReportingUsable())
        sdk::CrashReports::Current()->Log(text);
}

void TraceListener::OnUnresolvedExceptionHandler(std::exception_ptr error) {
    if (!error) return;
    try {
        // An exception_ptr cannot be inspected directly. Rethrowing it here gives access to the
        // object by type, and the two catch clauses keep it from leaving the handler.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Exactly the plain error type; errors of derived types are not reported here.
        if (typeid(e) == typeid(std::runtime_error)) ReportCrashlyticsNonFatal(e);
    } catch (...) {
        engine::Log::Info("Debuger: Failed to resolve exception");
    }
}

void TraceListener::ReportCrashlyticsNonFatal(const std::exception& exception) {
    if (!DebuggerInstance::IsCrashReportingUsable()) return;
    sdk::CrashReports::Current()->RecordNonFatal(exception.what(), engine::StackTrace::Current());
}

void TraceListener::Reset() {
    auto& state = State();
    // The id is still 0 when Init stopped at the consent gate or never ran, and then there is no
    // handler to remove.
    if (state.exceptionHandler) engine::UnhandledExceptions::RemoveHandler(state.exceptionHandler);
    DebuggerInstance::Application::RegisterLogCallback(OnLogCallbackHandler, false);
    ::TaskManager::Cancel(state.crashlytics);
    // Cleared last, because the steps above still need the stored handler id and routine handle.
    // Afterwards Init can run again.
    state = ListenerState{};
    enableLocalLog = false;
}

}  // namespace Larkspire::Diagnostics
