// The life system's first cut: the countdown's once-a-second report, infinite lives, the life that
// comes when the time to it runs out, and no life spent while lives are infinite.
#include "metagame/HeartSystem.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "metagame/Wallet.h"
#include "support/Services.h"

namespace {

using Report = std::tuple<bool, int, int, int>;

class HeartSystemTest : public support::ServicesTest {
  protected:
    HeartSystemTest() {
        timeToken = HeartSystem::onChangeTime().Subscribe(
            [this](bool inf, int h, int m, int s) { reports.emplace_back(inf, h, m, s); });
        heartToken = HeartSystem::onChangeHeart().Subscribe([this](bool inf) { hearts.push_back(inf); });
    }
    void LivesAre(int n) {
        const int have = Larkspire::Wallet::GetItemCount("heart");
        if (have > n) Larkspire::Wallet::Use("heart", have - n);
        if (have < n) Larkspire::Wallet::Gain("heart", n - have);
    }
    HeartSystem& Hearts() { return HeartSystem::Instance(); }

    std::vector<Report> reports;
    std::vector<bool> hearts;
    engine::Subscription timeToken, heartToken;
};

TEST_F(HeartSystemTest, TheCountdownReportsOnceASecond) {
    Hearts();
    Frames(55);
    EXPECT_TRUE(reports.empty());
    Frames(10);
    EXPECT_EQ(reports.size(), 1u);
    Frames(120);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports.back(), (Report{false, 0, 0, 0})) << "no life due";
}

TEST_F(HeartSystemTest, ReportsSplitTheTimeLeft) {
    struct Case {
        int lives;
        double infinite, left;  // seconds, before the one-second step
        Report expected;
    };
    const Case cases[] = {
        {3, 0, 246, {false, 0, 4, 5}},
        {3, 0, 3601, {false, 1, 0, 0}},  // hours sent along; the bar shows minutes and seconds
        {5, 0, 246, {false, 0, 0, 0}},   // full lives: nothing due
        {2, 3724, 0, {true, 1, 2, 3}},
        {5, 124, 100, {true, 0, 2, 3}},  // infinite lives count down whatever the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << " " << c.infinite << " " << c.left);
        LivesAre(c.lives);
        HeartSystem::ResetForTest();
        Hearts().SetInfiniteForTest(c.infinite);
        Hearts().SetLeftHeartTimeForTest(c.left);
        reports.clear();
        Hearts().Tick(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.expected);
    }
}

TEST_F(HeartSystemTest, InfiniteLivesEndWithOneChangeAndSpendNothing) {
    LivesAre(2);
    Hearts().SetInfiniteForTest(2);
    EXPECT_TRUE(Hearts().IsInfinite());
    EXPECT_EQ(hearts, (std::vector<bool>{true}));
    Hearts().UseHeart();
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 2);
    Frames(130);
    EXPECT_FALSE(Hearts().IsInfinite());
    EXPECT_EQ(hearts, (std::vector<bool>{true, false}));
    Hearts().UseHeart();
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 1);
}

TEST_F(HeartSystemTest, ALifeComesWhenTheTimeToItRunsOut) {
    LivesAre(3);
    Hearts().SetLeftHeartTimeForTest(2);
    EXPECT_EQ(Hearts().GetLeftHeartTime(), 2);
    Frames(65);
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 3);
    Frames(60);
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 4);
    EXPECT_EQ(Hearts().GetLeftHeartTime(), 0);
    EXPECT_EQ(hearts, (std::vector<bool>{false}));
    Frames(120);
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 4) << "one life per time set";
}

TEST_F(HeartSystemTest, AddHeartStopsAtFiveAndNotifiesOnlyOnAChange) {
    LivesAre(4);
    Hearts().AddHeart(3, "refill");
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 5);
    Hearts().AddHeart(1, "refill");
    EXPECT_EQ(hearts, (std::vector<bool>{false}));
}

}  // namespace
