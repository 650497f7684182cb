/*
 * Drives the lobby overlay's lives, countdown, balloons and coin count. A test sets the wallet,
 * enters the map so that the overlay writes its first texts, then raises the heart system's events
 * by hand or calls the click handler and reads the result. Raising events directly lets a test
 * choose the exact hours, minutes and seconds shown.
 */
#include "screens/map/LevelOverlayHandler.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Culture.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/WalletInstance.h"
#include "modules/time/TimerManager.h"
#include "screens/map/MapFixture.h"

namespace {

using Wallet = Larkspire::Wallet;

class LevelOverlayHandlerTest : public map_test::MapTest {
  protected:
    // Spends the whole stock before gaining n, so the count ends at n whatever it was; for 0 the
    // gain is skipped.
    void Hearts(int n) {
        Wallet::Use("heart", Wallet::GetItemCount("heart"));
        if (n > 0) Wallet::Gain("heart", n);
    }
    std::string Time() { return overlay->textHeartTime->text; }
    bool Shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
    float Alpha() { return overlay->fadeTargets.front()->color().a; }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 1.9 s is 114 frames and
    // 0.4 s is 24.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(LevelOverlayHandlerTest, TheTimeTextFollowsTheLivesAndTheCountdown) {
    Hearts(5);
    Enter();
    EXPECT_EQ(Time(), "MAX");
    EXPECT_EQ(overlay->textHeartCount->text, "5");

    Hearts(3);
    // The next life in 4:05 and a part; the heart system's own countdown held, so the text is the
    // overlay's first one.
    engine::Preferences::SetString(HeartSystem::HEART_START_CHARGE_TIME,
                                   engine::Culture::FormatDateTime(HeartSystem::Now() + std::chrono::seconds(4 * 60 + 6)));
    HeartSystem::Instance()->OnApplicationPause(true);
    // Leaving the map and entering again makes the overlay write its first text anew. The charge
    // time was set 246 s ahead rather than 245, so the time that passes meanwhile still leaves
    // 4:05 to show.
    PageManager::Change("PlayScene");
    Frames(2);
    Enter();
    EXPECT_EQ(Time(), "4:5") << "the first text has no leading zeros";
    HeartSystem::onChangeTime().Raise(false, 0, 4, 5);
    EXPECT_EQ(Time(), "04:05");
    HeartSystem::onChangeTime().Raise(false, 0, 0, 0);
    EXPECT_EQ(Time(), "") << "no life due and not full";

    struct Case {
        int h, m, s;
        const char* text;
    };
    // With hours left the text shows hours and minutes, so 1:02:03 reads "01:02"; with none it
    // shows minutes and seconds.
    for (const Case& c : {Case{1, 2, 3, "01:02"}, Case{0, 2, 3, "02:03"}}) {
        HeartSystem::onChangeTime().Raise(true, c.h, c.m, c.s);
        EXPECT_EQ(Time(), c.text);
    }
    // The infinite flag hides the number behind the icon; clearing it brings back the wallet's
    // count, still 3.
    HeartSystem::onChangeHeart().Raise(true);
    EXPECT_TRUE(Shown(overlay->infiniteHeartIcon));
    EXPECT_EQ(overlay->textHeartCount->text, "");
    HeartSystem::onChangeHeart().Raise(false);
    EXPECT_FALSE(Shown(overlay->infiniteHeartIcon));
    EXPECT_EQ(overlay->textHeartCount->text, "3");
}

TEST_F(LevelOverlayHandlerTest, AnInfiniteLifeCountShowsTheInfinitySignAndCountsAsFull) {
    // A count of -1 means unlimited lives without a timer. It is set before entering, so the first
    // texts already have to respect it.
    Larkspire::Wallet::current()->Get("heart")->count = -1;
    Enter();
    EXPECT_EQ(overlay->textHeartCount->text, "\u221E");
    EXPECT_EQ(Time(), "MAX");
    HeartSystem::onChangeHeart().Raise(false);
    EXPECT_EQ(overlay->textHeartCount->text, "\u221E");
    overlay->OnClickAddHeart();
    EXPECT_TRUE(Shown(overlay->fullTextBox)) << "full: the balloon, not the refill";
    EXPECT_EQ(Top(), "");
}

TEST_F(LevelOverlayHandlerTest, TheLivesButtonShowsABalloonWhenFullOrInfiniteElseTheRefillPopup) {
    Hearts(3);
    Enter();
    overlay->OnClickAddHeart();
    Frames(2);
    EXPECT_EQ(Top(), "AddHeartPopup");
    EXPECT_FALSE(Shown(overlay->fullTextBox));
    EXPECT_FALSE(Shown(overlay->heartTextBox));
    CloseTop();

    // Three lives would open the refill popup, as above, but running infinite time takes
    // precedence and shows its own balloon, with hours, minutes and seconds together.
    HeartSystem::Instance()->AddHeartInfinityTime(62);
    overlay->OnClickAddHeart();
    EXPECT_TRUE(Shown(overlay->heartTextBox));
    HeartSystem::onChangeTime().Raise(true, 1, 2, 3);
    EXPECT_EQ(overlay->heartTextBoxDesc->text, "01:02:03");
    EXPECT_EQ(Top(), "");
    // Ends the infinite time, so the next tap is judged by the full count of 5 alone.
    OrvModule::TimeUtility::TimerManager::Instance().RemoveTimer(TimerTypeImpl::InfiniteHeart);

    Hearts(5);
    overlay->HideTextBox();
    overlay->OnClickAddHeart();
    EXPECT_TRUE(Shown(overlay->fullTextBox));
    Seconds(1.9);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Seconds(0.4);
    EXPECT_LT(Alpha(), 1) << "fading after 2 s";
    // A second tap starts the balloon again from full opacity.
    overlay->OnClickAddHeart();
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // Shortly after 2.3 s the balloon is still up, though more than 4.6 s have passed since the
    // first tap. Another 0.4 s makes about 2.7 s, past the 2.5 s limit.
    Seconds(2.3);
    EXPECT_TRUE(Shown(overlay->fullTextBox)) << "2.5 s counted from the second tap";
    Seconds(0.4);
    EXPECT_FALSE(Shown(overlay->fullTextBox));
}

TEST_F(LevelOverlayHandlerTest, CoinsRefreshOnlyWhileTheOverlayIsShown) {
    Enter();
    // The static reference points at the shown overlay's coin display and is empty once the page
    // is left, which is why the later UpdateCoin changes nothing.
    ASSERT_EQ(LevelOverlayHandler::CoinInfo.get_if(), overlay->coinInfo.get_if());
    Wallet::Gain("coin", 250);
    LevelOverlayHandler::UpdateCoin();
    EXPECT_EQ(overlay->coinInfo->coinCount->text, std::to_string(Wallet::GetItemCount("coin")));
    PageManager::Change("PlayScene");
    Frames(2);
    EXPECT_EQ(LevelOverlayHandler::CoinInfo.get_if(), nullptr);
    const std::string shown = overlay->coinInfo->coinCount->text;
    Wallet::Gain("coin", 10);
    LevelOverlayHandler::UpdateCoin();
    EXPECT_EQ(overlay->coinInfo->coinCount->text, shown);
}

}  // namespace
