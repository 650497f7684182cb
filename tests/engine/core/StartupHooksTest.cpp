/*
 * Registers hooks that append their names to a shared vector, runs two start-up phases, and checks
 * what ran, in what order and what was logged. The hooks and the record of finished phases live in
 * static state, so the fixture resets them before and after the test.
 */
#include "engine/core/StartupHooks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::StartupHooks;
using engine::StartupPhase;

class StartupHooksTest : public ::testing::Test {
  protected:
    StartupHooksTest() { StartupHooks::Reset(); }
    ~StartupHooksTest() override { StartupHooks::Reset(); }
    std::vector<std::string> ran;
    engine::LogCapture log;
};

TEST_F(StartupHooksTest, EachPhaseRunsItsHooksOnceInRegistrationOrder) {
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "after", [&] { ran.push_back("after"); });
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "one", [&] { ran.push_back("one"); });
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "throws",
                           [] { throw std::runtime_error("bad hook"); });
    // Registered after the hook that throws, so its name in the result proves that one failure
    // does not end the phase.
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "two", [&] { ran.push_back("two"); });
    StartupHooks::Run(StartupPhase::BeforeSceneLoad);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "start-up hook 'throws': bad hook"));
    EXPECT_TRUE(StartupHooks::HasRun(StartupPhase::BeforeSceneLoad));
    EXPECT_FALSE(StartupHooks::HasRun(StartupPhase::AfterSceneLoad));

    // The phase has already run: the late hook still gets its one call, and the second Run repeats
    // neither "one" nor "two".
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "late", [&] { ran.push_back("late"); });
    StartupHooks::Run(StartupPhase::BeforeSceneLoad);
    StartupHooks::Run(StartupPhase::AfterSceneLoad);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "late", "after"}));
}

}  // namespace
