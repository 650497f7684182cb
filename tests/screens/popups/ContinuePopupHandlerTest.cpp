// The continue popup: the warning before giving up, the coin continue and its day mark, the shop
// when coins are short, and when the video is offered.
#include "screens/popups/ContinuePopupHandler.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Culture.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/ItemManager.h"
#include "metagame/Tillbox.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/play/MissionHandler.h"
#include "screens/play/MissionItem.h"
#include "screens/play/MissionItemBase.h"
#include "screens/popups/PopupsFixture.h"
#include "services/AdManager.h"
#include "support/AdFronts.h"

namespace {

using engine::Value;
using CONTINUE_TYPE = ContinuePopupHandler::CONTINUE_TYPE;
using ItemManager::ITEM_TYPE::COIN;
using popups_test::PopupsTest;

// Offers and results travel through the popup manager as plain integers in a Value, so the tests
// convert the enum in one place.
Value Type(CONTINUE_TYPE t) {
    return static_cast<int>(t);
}

// Gives the tests control over what decides the offer: the coin balance, the day of the last coin
// continue and the state of the video.
class ContinuePopupTest : public PopupsTest {
  protected:
    ContinuePopupHandler* Continue() { return Get<ContinuePopupHandler>("ContinuePopup"); }
    // Spends the whole balance before adding, so the result is exactly `coins` whatever was there
    // before.
    void SetCoins(int coins) {
        ItemManager::Use(COIN, ItemManager::ItemCount(COIN), ItemManager::LogType::NONE);
        ItemManager::Gain(COIN, coins, ItemManager::LogType::NONE);
    }
    // The stored day of the last coin continue, `daysAgo` days before today.
    void CoinContinueDaysAgo(int daysAgo) {
        // The local time is cut down to midnight before the days are taken off, so the stored text
        // names a whole day and the hour of the run does not matter.
        const auto today = std::chrono::floor<std::chrono::days>(engine::Time::LocalNow());
        engine::Preferences::SetString(ContinuePopupHandler::LAST_USED_COIN_CONTINUE,
                                       engine::Culture::FormatDateTime(today - std::chrono::days(daysAgo)));
    }
    // The parameter is a pair: the offer to show, then the remaining counts of the goals, which
    // are empty here.
    static Value First() { return Value::Array{Type(CONTINUE_TYPE::FIRST), Value::Array{}}; }
    // Loaded makes the fake video ready to show; Init stands for one that is not there yet.
    void VideoReady(bool ready) {
        ads.video->status = ready ? support::FakeVideo::Status::Loaded : support::FakeVideo::Status::Init;
    }

    support::AdManagerOnFakes ads;
};

TEST_F(ContinuePopupTest, CloseWarnsOnceThenGivesUp) {
    Open("ContinuePopup", First());
    ContinuePopupHandler* popup = Continue();
    EXPECT_EQ(popup->goWarning->GetComponentInChildren<engine::Text>(true)->color().a, 0.f)
        << "hidden at once";
    // The first close does not leave the popup. It shows the warning, sets showWarning and plays
    // the sound.
    Click("ContinuePopup/Close");
    EXPECT_TRUE(IsOpen("ContinuePopup"));
    EXPECT_TRUE(popup->showWarning);
    EXPECT_TRUE(WasPlayed("continue_warning"));
    // The warning fades in, so its alpha is read after 0.6 seconds, when it has reached 1.
    Seconds(0.6);
    EXPECT_NEAR(popup->goWarning->GetComponentInChildren<engine::Text>(true)->color().a, 1.f, 1e-4);
    // Escape counts as the second close: the warning is already showing, so the popup gives up and
    // returns NONE.
    popup->OnEscape();
    Settle();
    EXPECT_EQ(*result, Type(CONTINUE_TYPE::NONE));
    // Reopened, it is the offer again.
    Open("ContinuePopup", First());
    // The popup object is used again, which is why the old pointer still works. Both the flag and
    // the text's alpha must therefore be reset on opening, or the next player's first close would
    // give up without a warning.
    EXPECT_FALSE(Continue()->showWarning);
    EXPECT_EQ(popup->goWarning->GetComponentInChildren<engine::Text>(true)->color().a, 0.f);
}

TEST_F(ContinuePopupTest, ACoinContinueSpendsOneHundredAndMarksTheDay) {
    struct Case {
        CONTINUE_TYPE offer;
        CONTINUE_TYPE expected;
    };
    for (const Case& c : {Case{CONTINUE_TYPE::FIRST, CONTINUE_TYPE::FIRST},
                          Case{CONTINUE_TYPE::SECOND, CONTINUE_TYPE::SECOND}}) {
        SCOPED_TRACE(static_cast<int>(c.offer));
        // Removing the mark first proves that this round's continue wrote it, and not the round
        // before.
        engine::Preferences::DeleteKey(ContinuePopupHandler::LAST_USED_COIN_CONTINUE);
        // Exactly the price: the continue is allowed with 100 coins and leaves 100 - 100 = 0.
        SetCoins(100);
        Open("ContinuePopup", Value::Array{Type(c.offer), Value::Array{}});
        EXPECT_EQ(Continue()->textCoin->text, "100");
        Click("ContinuePopup/Continue");
        EXPECT_EQ(*result, Type(c.expected));
        EXPECT_EQ(ItemManager::ItemCount(COIN), 0);
        EXPECT_EQ(engine::Preferences::GetString(ContinuePopupHandler::LAST_USED_COIN_CONTINUE),
                  ContinuePopupHandler::TodayText());
    }
}

TEST_F(ContinuePopupTest, ShortOfCoinsTheShopOpensAndThePopupStays) {
    // One coin below the price, so the click opens the shop on top of the popup and takes nothing.
    SetCoins(99);
    Open("ContinuePopup", First());
    Click("ContinuePopup/Continue");
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"ContinuePopup", "ShopPopup"}));
    // No result yet, because the popup is still waiting underneath the shop.
    EXPECT_FALSE(result);
    // Stands for a purchase made while the shop is open. The popup shows the new balance once the
    // shop closes, but it does not go on to spend it: all 250 coins remain.
    SetCoins(250);
    Click("ShopPopup/Close");
    EXPECT_EQ(Continue()->textCoin->text, "250") << "refreshed when the shop closed";
    EXPECT_EQ(ItemManager::ItemCount(COIN), 250);
}

TEST_F(ContinuePopupTest, WithNeitherOfferShownNoCoinsGo) {
    SetCoins(300);
    // FIRST_VIDEO is a result and not one of the coin offers, so opening with it shows neither the
    // first nor the second offer.
    Open("ContinuePopup", Value::Array{Type(CONTINUE_TYPE::FIRST_VIDEO), Value::Array{}});
    // The handler is called directly, as no continue button is shown to click. It must close with
    // NONE, leave the coins alone and write no day mark.
    Continue()->OnClickContinue();
    Settle();
    EXPECT_EQ(*result, Type(CONTINUE_TYPE::NONE));
    EXPECT_EQ(ItemManager::ItemCount(COIN), 300);
    EXPECT_FALSE(engine::Preferences::HasKey(ContinuePopupHandler::LAST_USED_COIN_CONTINUE));
}

TEST_F(ContinuePopupTest, TheVideoIsOfferedToNonPayersWithAVideoReadyAndNoCoinContinueToday) {
    struct Case {
        bool ready;
        bool payer;
        const char* lastCoinContinue;  // "today", "yesterday", "broken" or "" (never)
        bool video;
    };
    // The video needs all three conditions at once: one is ready, the player is not a payer, and
    // the last coin continue was not today. A stored date that cannot be read counts as not today,
    // so the "broken" case still offers the video.
    const Case cases[] = {
        {true, false, "", true},           {true, false, "yesterday", true}, {true, false, "today", false},
        {true, false, "broken", true},     {false, false, "", false},        {true, true, "", false},
        {false, true, "yesterday", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ready ? "ready " : "") + (c.payer ? "payer " : "") + c.lastCoinContinue);
        VideoReady(c.ready);
        Larkspire::Store::Tillbox::IsRich(c.payer);
        const std::string last = c.lastCoinContinue;
        // Removes the mark left by the case before, so that an empty string really means no coin
        // continue.
        engine::Preferences::DeleteKey(ContinuePopupHandler::LAST_USED_COIN_CONTINUE);
        if (last == "today") CoinContinueDaysAgo(0);
        if (last == "yesterday") CoinContinueDaysAgo(1);
        if (last == "broken")
            engine::Preferences::SetString(ContinuePopupHandler::LAST_USED_COIN_CONTINUE, "28.12.2026");
        Open("ContinuePopup", First());
        EXPECT_EQ(Continue()->btnVideo->activeSelf(), c.video);
        // The info panel and the first offer's button move up to make room.
        EXPECT_EQ(Continue()->rtInfo->anchoredPosition.y, c.video ? 109.f : 57.f);
        EXPECT_EQ(Continue()->rtFirstContinueButton->anchoredPosition.y, c.video ? -130.f : -81.f);
        // Two closes are needed to leave: the first brings the warning and the second gives up.
        // Without them the next case would open on top of this one.
        Continue()->OnClickClose();
        Continue()->OnClickClose();
        Settle();
    }
}

TEST_F(ContinuePopupTest, TheSecondOfferLaysOutAsWithTheVideo) {
    // The second offer swaps which button group is active and puts the info panel at 109, the
    // height it has when the video is offered.
    Open("ContinuePopup", Value::Array{Type(CONTINUE_TYPE::SECOND), Value::Array{}});
    EXPECT_FALSE(Continue()->goFirstCountinue->activeSelf());
    EXPECT_TRUE(Continue()->goSecondContinue->activeSelf());
    EXPECT_EQ(Continue()->rtInfo->anchoredPosition.y, 109.f);
    // Without a parameter: the first offer.
    Continue()->OnClickClose();
    Continue()->OnClickClose();
    Settle();
    // Opening without a parameter must also undo the layout of the second offer, since the same
    // popup object is used.
    Open("ContinuePopup");
    EXPECT_TRUE(Continue()->goFirstCountinue->activeSelf());
    EXPECT_FALSE(Continue()->goSecondContinue->activeSelf());
}

// Follows one popup through a skipped video and then a watched one; only the watched one produces
// a result.
TEST_F(ContinuePopupTest, AWatchedVideoContinuesAndAFailedOneLeavesThePopupOpen) {
    VideoReady(true);
    Open("ContinuePopup", First());
    Click("ContinuePopup/Video");
    EXPECT_EQ(ads.calls->Count("Video.Show video"), 1u);
    ads.video->Close(false);  // skipped: no reward
    // Gives the ad's outcome two frames to reach the popup before its state is checked.
    Frames(2);
    EXPECT_TRUE(IsOpen("ContinuePopup"));
    EXPECT_FALSE(result);
    // The first video has been used up, so another must be loaded before the button can show one
    // again.
    ads.video->Fill();
    Click("ContinuePopup/Video");
    ads.video->Close(true);
    Frames(2);
    Settle();
    EXPECT_EQ(*result, Type(CONTINUE_TYPE::FIRST_VIDEO));
    // The skipped video counts as an impression too, which makes two.
    EXPECT_EQ(ads.manager->ImpressionCount(), 2);
}

TEST_F(ContinuePopupTest, GoalsShowTheLevelsGoalsWithTheOverlaysRemainingCounts) {
    // Each goal is kind, type and target. The targets 12, 7 and 4 differ from the remaining counts
    // 5, 3 and 0 passed below, so showing a target by mistake would fail the test.
    Playing({{0, 1, 12}, {0, 2, 7}, {0, 3, 4}});
    // The overlay's third goal is met: a tick instead of a count.
    Open("ContinuePopup", Value::Array{Type(CONTINUE_TYPE::FIRST), Value::Array{5, 3, 0}});
    const auto& goals = Continue()->missionItems;
    ASSERT_EQ(goals.size(), 4u);
    // There are four widgets but three goals, so the last one must be hidden.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(goals[i]->gameObject().activeSelf(), i < 3) << i;
    auto count = [&](size_t i) { return goals[i]->textCount->GetComponent<engine::Text>(); };
    EXPECT_EQ(count(0)->text, "5");
    EXPECT_EQ(count(1)->text, "3");
    EXPECT_FALSE(goals[2]->textCount->activeSelf());
    EXPECT_TRUE(goals[2]->completeIcons[0]->activeSelf());
}

// Passes the remaining goals as references to the overlay's widgets instead of numbers; the popup
// must find each widget and read its count.
TEST_F(ContinuePopupTest, TheOverlaysGoalWidgetsPassedAsObjectsGiveTheirRemainingCounts) {
    Playing({{0, 1, 12}, {0, 2, 7}});
    auto hud = engine::GameObject::Create("PlayOverlay");
    // Kept inactive while the overlay is put together, so that its components are not activated
    // half wired.
    hud->SetActive(false);
    auto* overlay = hud->AddComponent<PlayOverlayHandler>();
    auto* missions = hud->AddComponent<MissionHandler>();
    overlay->missionHandler = engine::Ref<MissionHandler>(missions);
    // Links the board to the overlay, whose MissionHandler lists the same widgets that are passed
    // as objects.
    board->playOverlayHandler = engine::Ref<PlayOverlayHandler>(overlay);
    Value::Array widgets;
    for (int target : {12, 7}) {
        auto* item = engine::GameObject::Create("Goal", hud.get())->AddComponent<MissionItem>();
        item->SetInfo("jewel", "", target, 1);
        // Five of each goal are collected, leaving 12 - 5 = 7 and 7 - 5 = 2. These are the numbers
        // the popup must show.
        item->UpdateRemainCount(-5);
        missions->missionItems.emplace_back(item);
        engine::Ref<engine::GameObject> ref(&item->gameObject());
        // The object is passed as its instance ID together with a check of whether it still
        // exists. The lambda captures the Ref by value, so the check does not depend on the loop's
        // local variable.
        widgets.emplace_back(Value::Object{static_cast<uint64_t>(item->gameObject().GetInstanceID()),
                                           [ref] { return static_cast<bool>(ref); }});
    }
    Open("ContinuePopup", Value::Array{Type(CONTINUE_TYPE::FIRST), widgets});
    const auto& goals = Continue()->missionItems;
    EXPECT_EQ(goals[0]->textCount->GetComponent<engine::Text>()->text, "7");
    EXPECT_EQ(goals[1]->textCount->GetComponent<engine::Text>()->text, "2");
}

}  // namespace
