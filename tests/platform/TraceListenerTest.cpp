/*
 * Starts the debugger's trace listener under controlled device, clock and back-end conditions and
 * checks what lands in the session table, the log and the recorded crash reporter. The fixture
 * pins the device model, the advertising id and the install preferences, so expected reports can
 * be written as literals. A listener is started through the start-up hooks or by
 * TraceListener::Init, and it names the user and install once the back end's check has finished
 * and passed. Frames give a waiting listener its chance to notice that.
 */
#include "platform/TraceListener.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/DateFormat.h"
#include "engine/core/Guid.h"
#include "engine/core/StackTrace.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/UnhandledExceptions.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "sdk/device/Device.h"
#include "support/Services.h"

namespace {

using engine::LogType;
using Larkspire::Diagnostics::Debugger;
using Larkspire::Diagnostics::DebuggerInstance;
using Larkspire::Diagnostics::TraceListener;
using Call = sdk::RecordingCrashReporter::Call;

class TraceListenerTest : public support::ServicesTest {
  protected:
    TraceListenerTest() {
        engine::SystemInfo::SetDeviceModel("Test Device");
        sdk::Device::SetAdvertisingIdSetting("ad-1234");
        // Installed on 6 May 2024, 10:11:12 UTC.
        engine::Preferences::SetString("InstallTime", "2024-05-06+10%3a11%3a12+GMT");
        // Both install values reach the crash reporter exactly as stored, as "it" and "iv"; the
        // time keeps its escapes.
        engine::Preferences::SetString("InstallVersion", "0.9");
    }
    // The device model and the advertising id are process-wide, so they are cleared or the next
    // test would inherit them.
    ~TraceListenerTest() override {
        engine::SystemInfo::SetDeviceModel(std::nullopt);
        sdk::Device::SetAdvertisingIdSetting(std::nullopt);
    }
};

TEST_F(TraceListenerTest, StartUpHooksInstallTheDebuggerAndRecordTheSession) {
    DebuggerInstance::RegisterStartupHooks();
    // The two phases run apart so that the state between them can be checked: the first sets the
    // debugger instance, the second starts the listener.
    engine::StartupHooks::Run(engine::StartupPhase::BeforeSceneLoad);
    EXPECT_TRUE(Log().Contains(LogType::Log, "--------------------- Set DebguggerInstance !!"));
    EXPECT_FALSE(TraceListener::Started());
    engine::StartupHooks::Run(engine::StartupPhase::AfterSceneLoad);

    ASSERT_TRUE(TraceListener::DefaultTable());
    // A copy, because operator[] below inserts an empty row for a missing key; that is also why
    // the size is checked before the lookups.
    auto table = *TraceListener::DefaultTable();
    EXPECT_EQ(table.size(), 6u);
    EXPECT_EQ(table["app_id"], "com.larkspire.unknown");
    EXPECT_EQ(table["app_ver"], "1.0");
    EXPECT_EQ(table["store_type"], "GoogleStore");
    EXPECT_EQ(table["device_model"], "Test Device");
    EXPECT_TRUE(engine::Guid::IsV4Text(table["session"]));
    // The text goes down to milliseconds, so this holds while the test clock stands still between
    // the start and this line.
    EXPECT_EQ(table["startup"],
              engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff"));

    // The back end's check has finished and passed: the user and the install are named.
    EXPECT_EQ(crash->Calls(), (std::vector<Call>{{"user_id", "ad-1234", {}},
                                                 {"custom_key", "it", "2024-05-06+10%3a11%3a12+GMT"},
                                                 {"custom_key", "iv", "0.9"}}));
}

TEST_F(TraceListenerTest, CrashReportingWaitsForTheBackEndsCheck) {
    // Set before Init, since an Init that finds the check finished can name the user straight
    // away.
    FirebaseInitializer::SetFinishedCheckFirebase(false);
    TraceListener::Init();
    Frames(3);
    EXPECT_TRUE(crash->Calls().empty());
    // The result is set before the finished flag, so that whoever sees the flag finds the final
    // result.
    FirebaseInitializer::SetCheckAndFixedFirebase(false);
    FirebaseInitializer::SetFinishedCheckFirebase(true);
    Debugger::EnableLocalLog(true);
    Frames();
    EXPECT_TRUE(crash->Calls().empty());  // the check failed: nothing is named
    EXPECT_TRUE(
        Log().Contains(LogType::Log, "TraceListener : crash reporting can not be used by the debugger"));
}

// An Init behind a closed gate still keeps its table but adds no log handler and names nobody. It
// also uses up the run's one start, so neither an open gate nor a second table changes anything.
TEST_F(TraceListenerTest, OnlyTheFirstInitCounts) {
    SetCountry("DE");  // gate closed at the first Init
    TraceListener::Init({{"app_id", "first"}});
    EXPECT_EQ(DebuggerInstance::Application::HandlerCount(), 0u);
    Frames();
    EXPECT_TRUE(crash->Calls().empty());

    Larkspire::Platform::IsTOSAgreed(true);  // the gate opens, too late for this run
    TraceListener::Init({{"app_id", "second"}});
    EXPECT_EQ(TraceListener::DefaultTable()->at("app_id"), "first");
    EXPECT_EQ(DebuggerInstance::Application::HandlerCount(), 0u);
    Frames();
    // The analytics gateway's debug line of the consent event is the only thing reported.
    for (const auto& call : crash->Calls())
        EXPECT_EQ(call.text.rfind("FirebaseAnalyticsHelper.logEvent: ", 0), 0u) << call.text;
}

// Before Init there is no table to hold the id, so it is dropped with an error that shows key and
// value; afterwards it becomes the "adid" row.
TEST_F(TraceListenerTest, TheAdvertisingIdNeedsTheSessionTable) {
    Debugger::SetADID("ad-1");
    EXPECT_TRUE(Log().Contains(LogType::Error, "AddDefaultTable defaultTable is null : adid/ad-1"));
    TraceListener::Init();
    Debugger::SetADID("ad-2");
    EXPECT_EQ(TraceListener::DefaultTable()->at("adid"), "ad-2");
}

TEST_F(TraceListenerTest, UnhandledPlainErrorsBecomeNonFatalReports) {
    struct GameError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Fixes the stack text, so that the report can be compared as a literal.
    engine::ScopedStackTrace trace{"at Worker\n"};
    TraceListener::Init();
    Frames();
    // Naming the user already made some calls, so the reports are counted from here.
    size_t named = crash->Calls().size();
    engine::UnhandledExceptions::Notify(std::make_exception_ptr(std::runtime_error("worker died")));
    engine::UnhandledExceptions::Notify(std::make_exception_ptr(GameError("derived")));
    engine::UnhandledExceptions::Notify(std::make_exception_ptr(42));
    engine::UnhandledExceptions::Notify(nullptr);
    auto calls = crash->Calls();
    // Four notifications add one call: the plain runtime_error is reported, while the derived
    // error, the int and the null pointer are not.
    ASSERT_EQ(calls.size(), named + 1);
    EXPECT_EQ(calls.back(), (Call{"non_fatal", "worker died", "at Worker\n"}));
    EXPECT_TRUE(Log().Contains(LogType::Log, "Debuger: Failed to resolve exception"));
}

TEST_F(TraceListenerTest, FailedAssertionsReachTheCrashLogThroughTheHook) {
    engine::ScopedStackTrace trace{"a\nb\nat Caller\n"};
    TraceListener::Init();
    Frames();
    Debugger::Assert(false, "no moves left");
    engine::Log::Exception("plain exception");
    engine::Log::Error("plain error");
    // Blanks in the message become underscores and the first two stack lines, "a" and "b", are
    // cut. The exception and the error logged after the assertion add nothing here.
    EXPECT_EQ(crash->Logs(), std::vector<std::string>{"Assert: no_moves_left\nat Caller\n"});
}

TEST_F(TraceListenerTest, RegisteringAMissingHandlerIsReported) {
    DebuggerInstance::Application::RegisterLogCallback(nullptr, true);
    EXPECT_TRUE(Log().Contains(
        LogType::Error,
        "Larkspire.Diagnostics.Debugger.Application::RegisterLogCallback - invalid handle, register : True"));
    EXPECT_EQ(DebuggerInstance::Application::HandlerCount(), 0u);
}

}  // namespace
