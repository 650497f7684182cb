/*
 * Checks the countdown of a timer and its storage under a key. The fixture fixes the clock, so
 * spans follow from a destination in local time minus 12:00:00 local. The storage test clears the
 * manager's cache between saving and reading, so the timer has to come back from the preferences
 * text.
 */
#include "modules/utility/Timer.h"

#include <gtest/gtest.h>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "modules/utility/TimerManager.h"
#include "support/TestEngine.h"

namespace {

using OrvModule::Utility::Timer;
using OrvModule::Utility::TimerManager;

// Parses as UTC whatever the text stands for, so it serves both the clock's UTC time and
// destinations in local time. The text must match the format, milliseconds included, because the
// parsed optional is dereferenced directly.
engine::SystemTime At(const char* text) {
    return *engine::DateFormat::ParseUtc(text, "yyyy-MM-dd HH:mm:ss.fff");
}

// The device's local time is 2024-03-01 12:00:00 (UTC+2).
class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.clock->SetLocalOffset(std::chrono::hours(2));
        t.clock->SetUtc(At("2024-03-01 10:00:00.000"));
    }
    floe_test::TestEngine t;
};

TEST_F(TimerTest, FormsOfTheCountdown) {
    Timer timer(At("2024-03-02 14:03:04.500"));  // one day, 2:03:04.5 ahead
    EXPECT_EQ(timer.DestTimeString(), "2024/03/02 14:03:04");
    EXPECT_FALSE(timer.IsDone());
    EXPECT_EQ(timer.Span(), std::chrono::milliseconds((26 * 3600 + 3 * 60 + 4) * 1000 + 500));
    EXPECT_EQ(timer.Display(), "02:03:04");  // whole days are not shown
    EXPECT_EQ(timer.DisplayByFormat("{0}h {1:D3}m {2:d2}s {{x}} {3}"), "2h 003m 04s {x} {3}");

    timer.Init(At("2024-03-01 12:00:00.000"));
    EXPECT_TRUE(timer.IsDone());
    timer.Init(At("2024-03-01 11:59:55.000"));
    EXPECT_TRUE(timer.IsDone());
    EXPECT_EQ(timer.Display(), "00:00:-05");
}

TEST_F(TimerTest, UtilityTimerManagerKeepsTimersUnderTheCallersKey) {
    engine::Preferences::Install(nullptr);
    TimerManager::ClearCache();
    TimerManager::Save("BONUS", Timer(At("2024-03-02 14:03:04.500")));
    EXPECT_EQ(engine::Preferences::GetString("BONUS"), "2024/03/02 14:03:04");
    TimerManager::ClearCache();  // as after a restart
    auto timer = TimerManager::Get("BONUS");
    ASSERT_TRUE(timer);
    // The stored text stops at whole seconds, so the 500 ms of the saved destination are gone
    // after the reload.
    EXPECT_EQ(timer->DestTime(), At("2024-03-02 14:03:04.000"));
    EXPECT_EQ(TimerManager::Get("NONE"), std::nullopt);

    engine::LogCapture log;
    engine::Preferences::SetString("BROKEN", "03/02/2024 14:03:04");
    EXPECT_EQ(TimerManager::Get("BROKEN"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    engine::Preferences::Install(nullptr);
    TimerManager::ClearCache();
}

}  // namespace
