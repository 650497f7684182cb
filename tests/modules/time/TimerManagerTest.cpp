/*
 * Drives the timer manager through a settable clock and an in-memory preference store, checking
 * how a timer's start and end texts are read, extended, cleared and saved. The fixture installs
 * both before each test and removes them afterwards, so a test only has to move `now` or write the
 * two texts itself. Timer calls then leave their mark in the preferences, where the tests read the
 * texts back and count the flushes. The last test covers the timer type alone, whose identity is
 * its number and not its name.
 */
#include "modules/time/TimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

#include "engine/core/Culture.h"
#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"

namespace {

namespace tu = OrvModule::TimeUtility;
using tu::TimerType;

// The name has to match the tail of the two keys below, since the tests write and read the
// manager's texts directly under those keys.
const TimerType InfiniteHeart(0, "InfiniteHeart");
constexpr const char* kStart = "TIMER_START_InfiniteHeart";
constexpr const char* kEnd = "TIMER_END_InfiniteHeart";

// Save only counts, so a test can tell a value that was merely set from one that was also flushed.
class CountingPreferences : public engine::MemoryPreferences {
  public:
    bool Save() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

// The result is dereferenced without a check, so the text must fit the format exactly, with all
// three millisecond digits.
engine::SystemTime At(const char* text) {
    return *engine::DateFormat::ParseUtc(text, "yyyy-MM-dd HH:mm:ss.fff");
}

// The fixture has the same name as the class under test, so inside it the real manager must be
// written tu::TimerManager.
class TimerManager : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = std::make_unique<CountingPreferences>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // Preferences owns the store from then on and prefs only observes it.
        prefs = store.get();
        engine::Preferences::Install(std::move(store));
        // The lambda reads the member through this at each call, so assigning now in a test is
        // enough to move the manager's clock.
        tu::TimerManager::SetNowSource([this] { return now; });
    }
    void TearDown() override {
        // The source captured this fixture, so it has to go before the fixture is destroyed.
        tu::TimerManager::SetNowSource(nullptr);
        engine::Preferences::Install(nullptr);
    }
    void Store(const std::string& start, const std::string& end) {
        engine::Preferences::SetString(kStart, start);
        engine::Preferences::SetString(kEnd, end);
    }
    std::string Start() const { return engine::Preferences::GetString(kStart); }
    std::string End() const { return engine::Preferences::GetString(kEnd); }

    tu::TimerManager& timers = tu::TimerManager::Instance();
    CountingPreferences* prefs = nullptr;
    engine::SystemTime now = At("2024-03-01 10:00:00.000");
};

TEST_F(TimerManager, IsRunningWhileNowIsBeforeTheEnd) {
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        const char* now;
        bool running;
        // True when the call is expected to erase both stored texts, not just to report false.
        bool cleared;
    };
    // The end is exclusive: 10:59:59.999 still runs against an end of 11:00:00, while 11:00:00.000
    // does not. A readable timer that has run out is erased, but a text that is empty or can't be
    // parsed gives false and leaves both texts as they were.
    const Case cases[] = {
        {"inside", "03/01/2024 09:00:00", "03/01/2024 11:00:00", "2024-03-01 10:00:00.000", true, false},
        {"start equals now", "03/01/2024 10:00:00", "03/01/2024 11:00:00", "2024-03-01 10:00:00.000", true,
         false},
        // The clock was set back: the paid time stays.
        {"start ahead of now", "03/01/2024 12:00:00", "03/01/2024 13:00:00", "2024-03-01 10:00:00.000", true,
         false},
        {"just before the end", "03/01/2024 09:00:00", "03/01/2024 11:00:00", "2024-03-01 10:59:59.999", true,
         false},
        {"exactly at the end", "03/01/2024 09:00:00", "03/01/2024 11:00:00", "2024-03-01 11:00:00.000", false,
         true},
        {"after the end", "03/01/2024 09:00:00", "03/01/2024 11:00:00", "2024-03-02 00:00:00.000", false,
         true},
        {"end before start", "03/01/2024 12:00:00", "03/01/2024 09:00:00", "2024-03-01 10:00:00.000", false,
         true},
        {"removed (empty end)", "03/01/2024 09:00:00", "", "2024-03-01 10:00:00.000", false, false},
        {"end of another culture", "03/01/2024 09:00:00", "01.03.2024 11:00:00", "2024-03-01 10:00:00.000",
         false, false},
        {"start unreadable", "garbage", "03/01/2024 11:00:00", "2024-03-01 10:00:00.000", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.start, c.end);
        now = At(c.now);
        // This call may erase the texts, so it has to come before the two checks on them.
        EXPECT_EQ(timers.IsRunning(InfiniteHeart), c.running);
        EXPECT_EQ(Start(), c.cleared ? "" : c.start);
        EXPECT_EQ(End(), c.cleared ? "" : c.end);
    }
    EXPECT_EQ(prefs->saves, 0);  // IsRunning never flushes
}

TEST_F(TimerManager, AddTimerStartsOrExtendsInWholeSecondsAndFlushes) {
    // The 750 ms are dropped before the 40 minutes are added, which gives 10:00:00 and 10:40:00.
    now = At("2024-03-01 10:00:00.750");
    timers.AddTimer(InfiniteHeart, 40);
    EXPECT_EQ(Start(), "03/01/2024 10:00:00");
    EXPECT_EQ(End(), "03/01/2024 10:40:00");
    EXPECT_EQ(prefs->saves, 1);

    now = At("2024-03-01 10:20:00.000");
    EXPECT_TRUE(timers.IsRunning(InfiniteHeart));
    // A running timer grows from its stored end and not from now: 10:40 plus 40 minutes is 11:20,
    // where counting from 10:20 would give 11:00.
    timers.AddTimer(InfiniteHeart, 40);
    EXPECT_EQ(Start(), "03/01/2024 10:00:00");  // only the end moves
    EXPECT_EQ(End(), "03/01/2024 11:20:00");
    EXPECT_EQ(prefs->saves, 2);

    // A run-out timer starts afresh from now.
    now = At("2024-03-01 12:00:05.000");
    timers.AddTimer(InfiniteHeart, 30);
    EXPECT_EQ(Start(), "03/01/2024 12:00:05");
    EXPECT_EQ(End(), "03/01/2024 12:30:05");

    // An unreadable end starts a new timer and overwrites both texts.
    Store("03/01/2024 12:00:05", "3/1/2024 12:30:05 PM");
    // The clock still stands at 12:00:05, so one minute gives 12:01:05. This is the fourth
    // AddTimer, hence four saves in total.
    timers.AddTimer(InfiniteHeart, 1);
    EXPECT_EQ(End(), "03/01/2024 12:01:05");
    EXPECT_EQ(prefs->saves, 4);
}

TEST_F(TimerManager, RemoveTimerClearsTheEndOnlyAndDoesNotFlush) {
    timers.AddTimer(InfiniteHeart, 40);
    int saves = prefs->saves;
    timers.RemoveTimer(InfiniteHeart);
    EXPECT_EQ(Start(), "03/01/2024 10:00:00");
    EXPECT_EQ(End(), "");
    // The start text is checked again after this call because IsRunning can erase texts; with an
    // empty end it must not.
    EXPECT_FALSE(timers.IsRunning(InfiniteHeart));
    EXPECT_EQ(Start(), "03/01/2024 10:00:00");
    EXPECT_EQ(prefs->saves, saves);
}

TEST_F(TimerManager, GetEndTimeIsNoneForAnEmptyOrUnreadableEnd) {
    engine::LogCapture log;
    EXPECT_EQ(timers.GetEndTime(InfiniteHeart), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    // An empty end is a normal state and logs nothing, while a text that can't be parsed adds one
    // warning.
    Store("", "not a date");
    EXPECT_EQ(timers.GetEndTime(InfiniteHeart), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    timers.AddTimer(InfiniteHeart, 40);
    EXPECT_EQ(timers.GetEndTime(InfiniteHeart), At("2024-03-01 10:40:00.000"));
}

TEST(TimerType, EqualsHashesAndNames) {
    const TimerType heart(0, "InfiniteHeart");
    const TimerType other(1, "Other");
    EXPECT_TRUE(heart.Equals(0));
    EXPECT_TRUE(heart == 0);
    // Only the number is compared, so a different name does not make a different type.
    EXPECT_TRUE(heart.Equals(TimerType(0, "SameNumber")));
    EXPECT_FALSE(heart.Equals(other));
    EXPECT_TRUE(heart.Equals(std::any(int32_t{0})));
    EXPECT_TRUE(heart.Equals(std::any(TimerType(0, "x"))));
    EXPECT_EQ(heart.CompareTo(std::any(other)), -1);
    EXPECT_EQ(other.CompareTo(std::any(int32_t{0})), 1);
    EXPECT_EQ(heart.GetHashCode(), 0);
    EXPECT_EQ(heart.ToString(), "InfiniteHeart");
    // "dup" shares number 0 with heart and is rejected as a duplicate, leaving two entries.
    std::unordered_set<TimerType> set{heart, other, TimerType(0, "dup")};
    EXPECT_EQ(set.size(), 2u);
    // A std::any may hold a TimerType or an int32_t. A string, even the matching name, throws, and
    // so does an empty any.
    EXPECT_THROW(heart.Equals(std::any(std::string("InfiniteHeart"))), std::invalid_argument);
    EXPECT_THROW(heart.CompareTo(std::any()), std::invalid_argument);
}

}  // namespace
