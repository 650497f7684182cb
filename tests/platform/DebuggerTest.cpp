/*
 * Checks where Debugger sends assertions, errors, warnings and debug lines: to the engine log, to
 * the crash reporter, or to neither. The static Debugger calls work through an installed instance,
 * and the tests vary what decides the route: the consent state, the local log switch, the crash
 * reporting flag and the presence of that instance. Results are read back from the recorded engine
 * log and the recording crash reporter.
 */
#include "platform/Debugger.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/StackTrace.h"
#include "platform/Platform.h"
#include "support/Services.h"

namespace {

using engine::LogType;
using Larkspire::Diagnostics::Debugger;
using Larkspire::Diagnostics::DebuggerInstance;
using Calls = std::vector<sdk::RecordingCrashReporter::Call>;

class DebuggerTest : public support::ServicesTest {
  protected:
    // Two lines for the facade and the instance, then the caller's.
    engine::ScopedStackTrace trace{"at BuildStackTrace\nat Assert\nat Caller\nat Main\n"};
};

TEST_F(DebuggerTest, AssertionTexts) {
    struct Case {
        const char* message;  // nullptr: the form without a message
        const char* logged;
    };
    // Each blank becomes its own underscore, so two blanks give two. An empty message still puts a
    // line break before the trace, while the form without a message joins the trace directly to
    // the prefix.
    const Case cases[] = {
        {"board index out of range", "[ASSERT]_board_index_out_of_range\nat Caller\nat Main\n"},
        {"two  blanks", "[ASSERT]_two__blanks\nat Caller\nat Main\n"},
        {"", "[ASSERT]_\nat Caller\nat Main\n"},
        {nullptr, "[ASSERT]_at Caller\nat Main\n"},
    };
    for (const auto& c : cases) {
        // Clearing per row makes the size check below count this row's exception alone.
        Log().Clear();
        if (c.message)
            Debugger::Assert(false, c.message);
        else
            Debugger::Assert(false);
        auto exceptions = Log().Messages(LogType::Exception);
        // The fatal check stops the test before exceptions[0] could index an empty list.
        ASSERT_EQ(exceptions.size(), 1u) << (c.message ? c.message : "(none)");
        EXPECT_EQ(exceptions[0], c.logged);
        EXPECT_EQ(Log().Entries().back().stackTrace, "at Caller\nat Main\n");
    }
    Log().Clear();
    Debugger::Assert(true, "never");
    Debugger::Assert(true);
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(DebuggerTest, ATraceShorterThanTwoLinesIsKeptAsItIs) {
    // Replaces the fixture's four-line trace while this test runs; with one line there is nothing
    // to cut, so the whole trace must follow the message.
    engine::ScopedStackTrace shortTrace{"only line"};
    Debugger::Assert(false, "x");
    EXPECT_TRUE(Log().Contains(LogType::Exception, "[ASSERT]_x\nonly line"));
}

TEST_F(DebuggerTest, ClosedConsentGateDropsAssertionsAndCrashLogs) {
    SetCountry("DE");  // consent needed, terms not agreed
    Debugger::Assert(false, "dropped");
    Debugger::LogError("broken save");
    Debugger::LogWarning("slow frame");
    // The closed gate drops the assertion entirely, but errors and warnings lose just their crash
    // reporter copy and still reach the engine log.
    EXPECT_EQ(Log().Count(LogType::Exception), 0u);
    EXPECT_TRUE(Log().Contains(LogType::Error, "broken save"));
    EXPECT_TRUE(Log().Contains(LogType::Warning, "slow frame"));
    EXPECT_TRUE(crash->Calls().empty());

    Larkspire::Platform::IsTOSAgreed(true);
    Debugger::Assert(false, "reported");
    Debugger::LogError("now logged");
    // A count of one shows that agreeing doesn't replay the assertion dropped earlier; likewise
    // "broken save" is absent from the crash logs below.
    EXPECT_EQ(Log().Count(LogType::Exception), 1u);
    // Besides the analytics gateway's debug line of the consent event.
    EXPECT_EQ(crash->Logs(), (std::vector<std::string>{"FirebaseAnalyticsHelper.logEvent: TOS_Agreed v1:1", "now logged"}));
}

TEST_F(DebuggerTest, DebugLinesFollowTheLocalLogSwitch) {
    EXPECT_FALSE(Debugger::EnableLocalLog());  // off at start
    Debugger::Log("quiet");
    EXPECT_FALSE(Log().Contains("quiet"));
    Debugger::EnableLocalLog(true);
    Debugger::Log("loud");
    EXPECT_TRUE(Log().Contains(LogType::Log, "loud"));
    // The switch affects the engine log alone: "quiet" was kept out of it, yet both lines reached
    // the crash reporter in call order.
    EXPECT_EQ(crash->Logs(), (std::vector<std::string>{"quiet", "loud"}));

    FirebaseInitializer::SetCheckAndFixedFirebase(false);  // crash reporting not usable
    Debugger::LogError("engine only");
    // Still the two lines from before, so "engine only" was not forwarded.
    EXPECT_EQ(crash->Logs().size(), 2u);
}

TEST_F(DebuggerTest, WithoutAnInstanceCallsOnlyWriteTheNotice) {
    Debugger::SetDebuggerInstance(nullptr);
    Debugger::Assert(false, "lost");
    Debugger::LogError("lost too");
    EXPECT_FALSE(Debugger::EnableLocalLog());
    // One notice for each of the three calls, including the EnableLocalLog query, which falls back
    // to false.
    EXPECT_EQ(Log().Messages(LogType::Log),
              (std::vector<std::string>{"----- instance is null !!", "----- instance is null !!",
                                        "----- instance is null !!"}));
    EXPECT_EQ(Log().Count(LogType::Error) + Log().Count(LogType::Exception), 0u);

    // Installs an instance again, after which the same static calls reach the log.
    DebuggerInstance::BeforeSceneLoad();
    EXPECT_TRUE(Log().Contains(LogType::Log, "--------------------- Set DebguggerInstance !!"));
    Debugger::LogError("reaches the log");
    EXPECT_TRUE(Log().Contains(LogType::Error, "reaches the log"));
}

}  // namespace
