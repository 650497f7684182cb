// The second login calendar: one day further per claim whatever the gap, the expiry of a missed
// day, the rewards by day and the assertion of a second claim on one day.
#include "metagame/StarloomDailyRewardV2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "support/Services.h"

namespace {

using engine::Preferences;
using std::chrono::hours;

// Walks the second calendar through claims, gaps and missed days by moving a clock in local time,
// 9 h ahead of UTC, and reading back the preference keys it writes. The seven day keys and the
// moment of the last claim are the state that carries from one call to the next. A claim moves the
// clock first, then asks for the due day, then marks it. Reopening the file shows which of those
// writes had reached the disk.
constexpr hours kOffset{9};

// Gives a local wall-clock moment, not a UTC one; SetLocal makes the conversion.
engine::SystemTime Local(int day, int hour) {
    using namespace std::chrono;
    return sys_days{year{2026} / March / day} + hours(hour);
}

// Starts with an empty calendar on 1 March 10:00 local, the hour that most tests claim at, so gaps
// come out as whole days.
class DailyRewardSecondForm : public support::ServicesTest {
  protected:
    DailyRewardSecondForm() {
        Reopen();
        env.clock->SetLocalOffset(kOffset);
        SetLocal(Local(1, 10));
    }
    // 10:00 local less 9 h is 01:00 UTC on the same day.
    void SetLocal(engine::SystemTime local) { env.clock->SetUtc(local - kOffset); }
    // Replaces the installed store with one read from the same file, so writes that were not
    // flushed are lost.
    void Reopen() {
        std::filesystem::create_directories(dir.Path() / "data");
        Preferences::Install(engine::SqlitePreferences::Open(dir.Path() / "data" / "preferences.db"));
    }
    static std::string Days() {
        std::string days;
        for (int d = 1; d <= 7; ++d)
            days += std::to_string(Preferences::GetInt("DailyRewardV2" + std::to_string(d), 0));
        return days;
    }
    // The clock moves before the day is asked for, because the due day depends on the present
    // moment. Use it once per local day: on a claimed day GetRewardDay fails its assertion.
    void Claim(int day, int hour) {
        SetLocal(Local(day, hour));
        StarloomDailyRewardV2::MarkTodayReward(StarloomDailyRewardV2::GetRewardDay());
    }
};

TEST_F(DailyRewardSecondForm, AClaimAWeekLaterIsTheNextDayAndTheGapHasExpired) {
    EXPECT_EQ(StarloomDailyRewardV2::GetRewardDay(), 1);
    EXPECT_FALSE(StarloomDailyRewardV2::IsExpireReward()) << "no claim yet";
    for (int day = 1; day <= 3; ++day) Claim(day, 10);
    EXPECT_EQ(Preferences::GetString("DailyRewardV2DateTime"), "2026/03/03 10:00:00");
    // Seven whole days after the claim of 3 March. Three days are claimed, so day 4 is due however
    // long the gap.
    SetLocal(Local(10, 10));
    EXPECT_TRUE(StarloomDailyRewardV2::IsRewardDay());
    const int day = StarloomDailyRewardV2::GetRewardDay();
    EXPECT_EQ(day, 4) << "missed days do not reset this calendar";
    EXPECT_EQ(StarloomDailyRewardV2::GetCoinCount(day), 10);
    EXPECT_EQ(StarloomDailyRewardV2::GetRewardItem(day), "hammer");
    EXPECT_TRUE(StarloomDailyRewardV2::IsExpireReward());
    StarloomDailyRewardV2::MarkTodayReward(day);
    // The claim stored a new moment, so the gap is measured from now and is zero.
    EXPECT_FALSE(StarloomDailyRewardV2::IsExpireReward());
    EXPECT_EQ(Days(), "1111000");
}

TEST_F(DailyRewardSecondForm, ExpiryNeedsMoreThanOneWholeDay) {
    Claim(1, 10);
    // Whole days are counted: 47 h is one and still in time, 48 h is two and expired.
    for (auto [later, expired] : {std::pair{hours(47), false}, {hours(48), true}, {hours(24 * 6), true}}) {
        SetLocal(Local(1, 10) + later);
        EXPECT_EQ(StarloomDailyRewardV2::IsExpireReward(), expired) << later.count();
    }
}

TEST_F(DailyRewardSecondForm, AfterDaySevenTheCalendarStartsAgain) {
    for (int day = 1; day <= 7; ++day) Claim(day, 20);
    EXPECT_EQ(Days(), "1111111");
    SetLocal(Local(8, 20));
    // Asking for the day is what clears the finished calendar; the keys still read 1111111 before
    // this call.
    EXPECT_EQ(StarloomDailyRewardV2::GetRewardDay(), 1);
    EXPECT_EQ(Days(), "0000000");
    EXPECT_FALSE(Preferences::HasKey("DailyRewardV2DateTime"));
}

TEST_F(DailyRewardSecondForm, AMissedDayIsMarkedWithoutTheMomentAndWithoutAFlush) {
    Claim(1, 10);
    SetLocal(Local(4, 10));
    StarloomDailyRewardV2::MarkExpireReward(2);
    EXPECT_TRUE(StarloomDailyRewardV2::HasRecivedReward(2));
    // The moment stays that of the last real claim, so marking a missed day does not shorten the
    // measured gap.
    EXPECT_EQ(Preferences::GetString("DailyRewardV2DateTime"), "2026/03/01 10:00:00");
    // The marked day counts as used, so the due day moves from 2 to 3.
    EXPECT_EQ(StarloomDailyRewardV2::GetRewardDay(), 3);
    // Comes after the checks above, which read values still in memory. Day 1 survives because a
    // real claim is flushed.
    Reopen();
    EXPECT_FALSE(StarloomDailyRewardV2::HasRecivedReward(2)) << "not flushed";
    EXPECT_TRUE(StarloomDailyRewardV2::HasRecivedReward(1));
}

TEST_F(DailyRewardSecondForm, RewardsByDay) {
    struct Case {
        int day, coins;
        const char* items;
    };
    // Days outside 1 to 7 give no coins and no items. Day 7 gives two items as one text, their ids
    // joined by a comma without a space.
    for (const Case& c : {Case{0, 0, ""}, Case{1, 5, ""}, Case{2, 7, ""}, Case{3, 7, ""},
                          Case{4, 10, "hammer"}, Case{5, 12, "cross_hammer"}, Case{6, 15, "rainbow"},
                          Case{7, 20, "hammer,rainbow"}, Case{8, 0, ""}, Case{-1, 0, ""}}) {
        EXPECT_EQ(StarloomDailyRewardV2::GetCoinCount(c.day), c.coins) << c.day;
        EXPECT_EQ(StarloomDailyRewardV2::GetRewardItem(c.day), c.items) << c.day;
    }
}

TEST_F(DailyRewardSecondForm, ASecondCallOnAClaimedDayFailsTheAssertionAndStillAnswersADay) {
    Claim(1, 10);
    Log().Clear();
    SetLocal(Local(1, 11));
    EXPECT_FALSE(StarloomDailyRewardV2::IsRewardDay());
    // On a claimed day this calendar answers the next day, 2, where the first one repeats the
    // claimed day. A caller has to ask IsRewardDay first, or it could mark tomorrow's day today.
    EXPECT_EQ(StarloomDailyRewardV2::GetRewardDay(), 2);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_DailyRewardV2.GetRewardDay_:_IsRewardDay_false"));
}

TEST_F(DailyRewardSecondForm, AnUnreadableClaimMomentCountsAsNoneWithAWarning) {
    // The key is the prefix DailyRewardV2 followed by day 2.
    Preferences::SetInt("DailyRewardV22", 1);
    // Dashes in place of slashes are enough to make the moment unreadable.
    Preferences::SetString("DailyRewardV2DateTime", "2026-03-01 10:00:00");
    EXPECT_TRUE(StarloomDailyRewardV2::IsRewardDay());
    EXPECT_EQ(StarloomDailyRewardV2::GetNotContinueRewardDay(), 1);
    // Without a readable moment there is no claim to measure a gap from, so nothing can have
    // expired.
    EXPECT_FALSE(StarloomDailyRewardV2::IsExpireReward());
    EXPECT_TRUE(Log().ContainsSubstring("DailyRewardV2DateTime : unreadable claim moment"));
}

}  // namespace
