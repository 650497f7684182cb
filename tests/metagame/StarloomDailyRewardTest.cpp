// The first login calendar: days that must follow each other, its reset after a gap or after
// day 7, the assertion of a second claim on one day, and the conversion of the older keys.
#include "metagame/StarloomDailyReward.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "support/Services.h"

namespace {

using engine::Preferences;
using std::chrono::hours;

// Device local time is 5 h behind UTC, so local days and UTC days differ.
constexpr hours kOffset{-5};

// The value is typed as a system time but means a local wall-clock moment in March 2026. It has to
// pass through SetLocal, which takes the offset off, before the clock may hold it.
engine::SystemTime Local(int day, int hour) {
    using namespace std::chrono;
    return sys_days{year{2026} / March / day} + hours(hour);
}

// Gives the calendar a preferences file in the test's own directory and a clock that tests move in
// local time. The start, 10 March 22:00 local, is already 11 March 03:00 in UTC, so a calendar
// that counted UTC days would give other answers.
class DailyRewardTest : public support::ServicesTest {
  protected:
    DailyRewardTest() {
        Reopen();
        env.clock->SetLocalOffset(kOffset);
        SetLocal(Local(10, 22));
    }
    // Local time minus the offset is UTC: 22:00 - (-5 h) = 03:00 on the next day.
    void SetLocal(engine::SystemTime local) { env.clock->SetUtc(local - kOffset); }
    // Day keys 1..7 as one text, "1100000".
    static std::string Days(const std::string& prefix) {
        // A missing key reads as 0 here, so this text cannot tell a deleted day from one set to 0;
        // tests that care ask HasKey.
        std::string days;
        for (int d = 1; d <= 7; ++d)
            days += std::to_string(Preferences::GetInt(prefix + std::to_string(d), 0));
        return days;
    }
    // Opens the same file again and installs it in place of the current store. Values read
    // afterwards come from disk, which is how a test tells whether a change was flushed.
    void Reopen() {
        std::filesystem::create_directories(dir.Path() / "data");
        Preferences::Install(engine::SqlitePreferences::Open(dir.Path() / "data" / "preferences.db"));
    }
};

class DailyRewardFirstForm : public DailyRewardTest {};

TEST_F(DailyRewardFirstForm, TheNextClaimFollowsOnWithinADayAndStartsAgainAfterAGap) {
    struct Case {
        int hoursLater;
        int day;           // the day due then
        const char* keys;  // the day keys then
    };
    // Day 1 claimed at 22:00: 11 h later is 09:00 the next day; 30 h later is 04:00 on the
    // next-but-one day, still one whole day; 50 h later is two whole days.
    for (const Case& c : {Case{11, 2, "1000000"}, Case{30, 2, "1000000"}, Case{50, 1, "0000000"}}) {
        SCOPED_TRACE(c.hoursLater);
        // Rows share the preferences, so the claim of the row before has to go and the clock has
        // to return to day 1, or IsRewardDay would not start from an unclaimed calendar.
        StarloomDailyReward::ResetRewardDays();
        SetLocal(Local(10, 22));
        EXPECT_TRUE(StarloomDailyReward::IsRewardDay());
        EXPECT_EQ(StarloomDailyReward::GetRewardDay(), 1);
        StarloomDailyReward::MarkTodayReward();
        EXPECT_EQ(Preferences::GetString("DailyRewardDateTime"), "2026/03/10 22:00:00")
            << "local time, fixed form";
        EXPECT_FALSE(StarloomDailyReward::IsRewardDay());
        SetLocal(Local(10, 22) + hours(c.hoursLater));
        EXPECT_TRUE(StarloomDailyReward::IsRewardDay());
        EXPECT_EQ(StarloomDailyReward::GetRewardDay(), c.day);
        // The keys are read after the two questions because asking can reset them: after 50 h the
        // answer is day 1 and the claimed key is gone.
        EXPECT_EQ(Days("DailyReward"), c.keys);
    }
    // This holds because the 50 h row runs last; after the 11 h or 30 h row the moment would still
    // be stored.
    EXPECT_FALSE(Preferences::HasKey("DailyRewardDateTime")) << "the reset deletes the claim moment";
}

TEST_F(DailyRewardFirstForm, AfterDaySevenTheNextDayIsOneAndEveryKeyIsCleared) {
    for (int day = 1; day <= 7; ++day) {
        SetLocal(Local(day, 9));
        // Each claim comes exactly 24 h after the one before, so no gap can reset the run. A wrong
        // day stops the test, since every later claim builds on it.
        ASSERT_EQ(StarloomDailyReward::GetRewardDay(), day);
        StarloomDailyReward::MarkTodayReward();
        EXPECT_TRUE(StarloomDailyReward::HasRecivedReward(day));
    }
    EXPECT_EQ(Days("DailyReward"), "1111111");
    // Only one day has passed since the seventh claim, so the reset comes from the finished
    // calendar and not from a gap.
    SetLocal(Local(8, 9));
    EXPECT_EQ(StarloomDailyReward::GetRewardDay(), 1);
    EXPECT_EQ(Days("DailyReward"), "0000000");
    Reopen();
    EXPECT_EQ(Days("DailyReward"), "0000000") << "the reset reached the disk";
    EXPECT_FALSE(Preferences::HasKey("DailyRewardDateTime"));
}

TEST_F(DailyRewardFirstForm, ASecondCallOnAClaimedDayFailsTheAssertionAndStillAnswersADay) {
    StarloomDailyReward::MarkTodayReward();
    // Cleared after the valid claim, so the assertion text found below can only come from the call
    // on the claimed day.
    Log().Clear();
    SetLocal(Local(10, 23));
    EXPECT_EQ(StarloomDailyReward::GetRewardDay(), 1) << "the day already claimed";
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_DailyReward.GetRewardDay_:_IsRewardDay_false"));
}

TEST_F(DailyRewardFirstForm, AnUnreadableClaimMomentCountsAsNoneWithAWarning) {
    // The first text is the month-first form of the older keys, and the second has the right shape
    // but month 13. Neither may be bent into some other date.
    for (const char* text : {"03/10/2026 22:00:00", "2026/13/10 22:00:00", "yesterday", ""}) {
        SCOPED_TRACE(text);
        Preferences::SetInt("DailyReward1", 1);
        Preferences::SetString("DailyRewardDateTime", text);
        Log().Clear();
        EXPECT_TRUE(StarloomDailyReward::IsRewardDay());
        // Day 1 is marked as claimed, yet the answer is 1 and not 2: without a readable moment the
        // calendar cannot carry on.
        EXPECT_EQ(StarloomDailyReward::GetNotContinueRewardDay(), 1);
        EXPECT_TRUE(Log().ContainsSubstring("unreadable claim moment"));
    }
}

TEST_F(DailyRewardFirstForm, AClaimMomentWithNoClaimedDayStartsAtDayOne) {
    // A moment from earlier the same day with all day keys at 0: the search for the last claimed
    // day finds nothing, both on that day and exactly 24 h later.
    Preferences::SetString("DailyRewardDateTime", "2026/03/10 08:00:00");
    EXPECT_EQ(StarloomDailyReward::GetRewardDay(), 1) << "never a day key 0 or -1";
    SetLocal(Local(11, 8));
    EXPECT_EQ(StarloomDailyReward::GetRewardDay(), 1);
}

TEST_F(DailyRewardFirstForm, TheOlderKeysAreConvertedOnce) {
    // The older moment is written month first, and conversion has to rewrite it year first, the
    // form the calendar reads.
    Preferences::SetString("LarkspireDailyRewardDateTime", "03/09/2026 21:15:30");
    Preferences::SetInt("LarkspireDailyReward1", 1);
    Preferences::SetInt("LarkspireDailyReward2", 1);
    StarloomDailyReward::ConvertPrefsString();
    EXPECT_EQ(Preferences::GetString("DailyRewardDateTime"), "2026/03/09 21:15:30");
    EXPECT_EQ(Days("DailyReward"), "1100000") << "absent older days become 0";
    for (const char* old : {"LarkspireDailyRewardDateTime", "LarkspireDailyReward1", "LarkspireDailyReward3"})
        EXPECT_FALSE(Preferences::HasKey(old)) << old;
    EXPECT_EQ(Preferences::GetInt(StarloomDailyReward::kConvertKey), 1);
    Reopen();
    EXPECT_EQ(Days("DailyReward"), "1100000") << "flushed";
    // From 9 March 21:15:30 to 10 March 22:00 is 24 h 44 min 30 s, one whole day, so the two
    // converted days carry on to day 3.
    EXPECT_EQ(StarloomDailyReward::GetRewardDay(), 3) << "one whole day after the converted claim";

    // Once converted, older keys are left alone.
    Preferences::SetInt("LarkspireDailyReward4", 1);
    StarloomDailyReward::ConvertPrefsString();
    // The mark left by the first conversion stops the second one before it copies or deletes a
    // key.
    EXPECT_EQ(Preferences::GetInt("DailyReward4"), 0);
    EXPECT_TRUE(Preferences::HasKey("LarkspireDailyReward4"));
}

TEST_F(DailyRewardFirstForm, AnUnreadableOlderMomentIsNotConvertedButTheDaysAre) {
    Preferences::SetString("LarkspireDailyRewardDateTime", "Tuesday");
    Preferences::SetInt("LarkspireDailyReward1", 1);
    StarloomDailyReward::ConvertPrefsString();
    EXPECT_FALSE(Preferences::HasKey("DailyRewardDateTime"));
    EXPECT_EQ(Days("DailyReward"), "1000000");
    EXPECT_TRUE(Log().ContainsSubstring("LarkspireDailyRewardDateTime : unreadable claim moment"));
    // Day 1 was carried over but its moment was not, so the calendar starts at 1 again instead of
    // going on to 2.
    EXPECT_EQ(StarloomDailyReward::GetRewardDay(), 1);
}

}  // namespace
