// "AddHeartPopup" and "AddBoosterPopup" driven through their buttons: prices, short coins opening
// the shop, the full-lives look, the countdown text, the rewarded video, the two offers, infinite
// coins, bad parameters, and no call into a destroyed popup.
#include "metagame/AddHeartPopupHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Culture.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "metagame/AddBoosterItem.h"
#include "metagame/AddBoosterPopupHandler.h"
#include "metagame/CoinInfo.h"
#include "metagame/HeartSystem.h"
#include "metagame/InventoryItem.h"
#include "metagame/ItemManager.h"
#include "metagame/Wallet.h"
#include "metagame/WalletInstance.h"
#include "screens/popups/PopupsFixture.h"
#include "support/AdFronts.h"

namespace {

using engine::Value;
using ItemType = ItemManager::ITEM_TYPE;

// Drives both refill popups by object path: a test sets wallet counts, opens a popup, clicks a
// button and reads back the wallet, the popup stack and the texts. Hearts and Boosters look the
// handler up again at each call, so they reflect the objects as they stand then. The wallet is
// shared by all steps of a test, which is why loops set the counts before opening and close the
// popup before the next row.
class RefillPopupTest : public popups_test::PopupsTest {
  protected:
    // Writes the count straight into the wallet item and saves, bypassing purchases and gains. A
    // negative count stands for infinite, which the tests use for coins and hearts alike.
    static void Set(const std::string& id, int count) {
        Larkspire::Wallet::current()->Get(id)->count = count;
        Larkspire::Wallet::Save();
    }
    static int Count(const std::string& id) { return Larkspire::Wallet::GetItemCount(id); }
    AddHeartPopupHandler* Hearts() { return Get<AddHeartPopupHandler>("AddHeartPopup"); }
    AddBoosterPopupHandler* Boosters() { return Get<AddBoosterPopupHandler>("AddBoosterPopup"); }
    std::string TextOf(const std::string& path) { return Get<engine::Text>(path)->text; }
};

TEST_F(RefillPopupTest, RefillPaysTwentyCoinsAMissingLifeOrOpensTheShop) {
    struct Case {
        int lives, coins;
        const char* price;
        bool bought;
    };
    // The price is 20 coins for each life below five: 2 lives lack 3 and cost 60, 0 lives cost
    // 100, 4 lives cost 20. The first two rows sit on either side of the boundary, so 59 coins
    // must fail and exactly 60 must be enough.
    const Case cases[] = {
        {2, 59, "60", false},
        {2, 60, "60", true},
        {0, 250, "100", true},
        {4, -1, "20", true},  // infinite coins pay and stay infinite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, " << c.coins << " coins");
        Set("heart", c.lives);
        Set("coin", c.coins);
        Open("AddHeartPopup");
        EXPECT_EQ(Hearts()->refillCost->text, c.price);
        EXPECT_EQ(Hearts()->heartCount->text, std::to_string(c.lives));
        Click("AddHeartPopup/Refill");
        if (c.bought) {
            EXPECT_EQ(Count("heart"), 5);
            // An infinite balance is compared unchanged, since subtracting 20 from -1 would turn
            // it into -21.
            EXPECT_EQ(Count("coin"), c.coins < 0 ? c.coins : c.coins - std::stoi(c.price));
            EXPECT_FALSE(IsOpen("AddHeartPopup"));
            EXPECT_TRUE(WasPlayed("heart_charge"));
        } else {
            // The shop opens on top of the refill popup instead of replacing it, so closing the
            // shop returns the player to the same offer.
            EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"AddHeartPopup", "ShopPopup"}));
            EXPECT_EQ(Count("heart"), c.lives);
            EXPECT_EQ(Count("coin"), c.coins);
            Set("coin", 500);  // bought in the shop
            Click("ShopPopup/Close");
            EXPECT_EQ(Hearts()->coinInfo->coinCount->text, "500") << "the counter refreshes when the shop closes";
            // The failed row leaves its popup open, unlike a purchase, so it has to be closed
            // before the next row opens it again.
            Click("AddHeartPopup/Close");
        }
    }
    // The last row ends with five hearts, so the stored wallet text must hold that pair; this
    // shows that the purchase was saved and not just changed in memory.
    EXPECT_EQ(engine::Preferences::GetString("wallet_inventory").find("\"heart\",5") != std::string::npos, true);
}

TEST_F(RefillPopupTest, FullLivesDimTheRefillAndShowMax) {
    Set("coin", 1000);
    for (int lives : {5, -1}) {  // an infinite count is full lives
        SCOPED_TRACE(lives);
        Set("heart", lives);
        Open("AddHeartPopup");
        Frames(3);  // the heart system's countdown reaches the popup
        const engine::CanvasGroup* group = Hearts()->alphaGroup.get_if();
        EXPECT_FLOAT_EQ(group->alpha, 0.55f);
        EXPECT_FALSE(group->interactable);
        EXPECT_FALSE(group->blocksRaycasts);
        EXPECT_EQ(Hearts()->textTime->text, "MAX");
        EXPECT_EQ(Hearts()->heartCount->text, lives < 0 ? "\u221E" : "5");
        // The handler is called directly because the dimmed group no longer takes clicks. This
        // proves that the handler itself refuses a refill at full lives, whatever the button's
        // state.
        Hearts()->OnClickRefill();
        Settle();
        EXPECT_TRUE(IsOpen("AddHeartPopup"));
        EXPECT_EQ(Count("coin"), 1000);
        Click("AddHeartPopup/Close");
    }
}

TEST_F(RefillPopupTest, TheCountdownShowsMinutesAndSecondsInTheSizeTag) {
    struct Case {
        bool infinite;
        int h, m, s;
        const char* text;
    };
    // Minutes and seconds are padded to two digits, so 7 and 5 give 07:05. A countdown of zero
    // means nothing is left to wait for and gives MAX, while the infinite flag wins over the time
    // and returns the text passed in.
    const Case cases[] = {
        {false, 0, 7, 5, "Next life in:\n<size=55>07:05</size>"},
        {false, 0, 30, 0, "Next life in:\n<size=55>30:00</size>"},
        {false, 0, 0, 1, "Next life in:\n<size=55>00:01</size>"},
        {false, 0, 0, 0, "MAX"},
        {true, 1, 2, 3, "before"},  // infinite lives leave the text as it was
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddHeartPopupHandler::CountdownText(c.infinite, c.h, c.m, c.s, "before"), c.text);

    // In the popup, from the heart system's own countdown.
    Set("heart", 3);
    // The stored date is the moment the next life is due, not the moment charging began, so a date
    // 7 minutes 5 seconds ahead reads as 07:05.
    engine::Preferences::SetString(HeartSystem::HEART_START_CHARGE_TIME,
                                   engine::Culture::FormatDateTime(HeartSystem::Now() + std::chrono::minutes(7) +
                                                                   std::chrono::seconds(5)));
    Open("AddHeartPopup");
    Frames(2);
    EXPECT_EQ(Hearts()->textTime->text, "Next life in:\n<size=55>07:05</size>");
    EXPECT_FLOAT_EQ(Hearts()->alphaGroup->alpha, 1.f);
}

TEST_F(RefillPopupTest, AWatchedVideoGivesOneLifeAndASkippedOneNothing) {
    support::AdManagerOnFakes ads;
    Frames(1);
    ads.video->status = support::FakeVideo::Status::Loaded;
    Set("heart", 2);
    Open("AddHeartPopup");
    Click("AddHeartPopup/Video");
    EXPECT_EQ(ads.calls->Count("Video.Show video"), 1u);
    // Closing with false is a video left early: the popup stays open and the lives stay at 2, so
    // the player can try again.
    ads.video->Close(false);
    Frames(2);
    EXPECT_TRUE(IsOpen("AddHeartPopup"));
    EXPECT_EQ(Count("heart"), 2);

    ads.video->Fill();
    Click("AddHeartPopup/Video");
    // Closing with true is a video watched to its end, which adds one life and closes the popup.
    ads.video->Close(true);
    Frames(2);
    Settle();
    EXPECT_EQ(Count("heart"), 3);
    EXPECT_FALSE(IsOpen("AddHeartPopup"));

    // Not ready, or lives full: no video is asked for.
    Set("heart", 5);
    Open("AddHeartPopup");
    Click("AddHeartPopup/Video");
    // The count covers the whole test, so 2 means the two earlier showings and none from this
    // click.
    EXPECT_EQ(ads.calls->Count("Video.Show video"), 2u);
}

TEST_F(RefillPopupTest, TheBoosterPopupOffersOneAndThreeAtTheKindsPrices) {
    struct Case {
        int enter, item;
        ItemType type;
        const char *one, *three;
    };
    // The parameter is a pair: the first number picks the enumeration, 0 for BOOSTER_ITEM and 1
    // for GAME_ITEM, and the second is the value within it. In these rows three pieces cost two
    // and a half times one piece, as with 200 and 500.
    const Case cases[] = {
        {0, static_cast<int>(BOOSTER_ITEM::BOOSTER_RAINBOW), ItemType::BOOSTER_RAINBOW, "200", "500"},
        {0, static_cast<int>(BOOSTER_ITEM::BOOSTER_BOMB), ItemType::BOOSTER_BOMB, "100", "250"},
        {1, static_cast<int>(GAME_ITEM::HORIZONTAL), ItemType::HORIZONTAL, "300", "750"},
        {1, static_cast<int>(GAME_ITEM::HAMMER), ItemType::HAMMER, "200", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enter << " " << c.item);
        Open("AddBoosterPopup", Value::Array{c.enter, c.item});
        EXPECT_EQ(Boosters()->itemType, c.type);
        EXPECT_EQ(Boosters()->textTitle->text, ItemManager::GetItemTitle(c.type));
        EXPECT_EQ(Boosters()->textDesc->text, ItemManager::GetDesc(c.type));
        EXPECT_EQ(TextOf("AddBoosterPopup/Row1/Count"), "x1");
        EXPECT_EQ(TextOf("AddBoosterPopup/Row1/Buy/Price"), c.one);
        EXPECT_EQ(TextOf("AddBoosterPopup/Row3/Count"), "x3");
        EXPECT_EQ(TextOf("AddBoosterPopup/Row3/Buy/Price"), c.three);
        Click("AddBoosterPopup/Close");
    }
}

TEST_F(RefillPopupTest, BuyingThreeSpendsTheirPriceOrOpensTheShop) {
    Set("booster_rainbow", 0);
    const Value rainbow = Value::Array{0, static_cast<int>(BOOSTER_ITEM::BOOSTER_RAINBOW)};
    // 600 coins pay 500 for three and leave 100, which is below the 200 for a single one. The next
    // click therefore has to open the shop without the test touching the balance.
    Set("coin", 600);
    Open("AddBoosterPopup", rainbow);
    Click("AddBoosterPopup/Row3/Buy");
    EXPECT_EQ(Count("coin"), 100);
    EXPECT_EQ(Count("booster_rainbow"), 3);
    EXPECT_FALSE(IsOpen("AddBoosterPopup"));

    Open("AddBoosterPopup", rainbow);
    Click("AddBoosterPopup/Row1/Buy");
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"AddBoosterPopup", "ShopPopup"}));
    EXPECT_EQ(Count("coin"), 100);
    // The balance changes while the shop covers the popup, so the popup's counter is out of date
    // until the shop closes.
    Set("coin", 900);
    Click("ShopPopup/Close");
    EXPECT_EQ(Boosters()->coinInfo->coinCount->text, "900") << "the counter refreshes when the shop closes";
    EXPECT_EQ(Count("booster_rainbow"), 3);

    Set("coin", -1);  // infinite coins buy and stay infinite
    Click("AddBoosterPopup/Row1/Buy");
    EXPECT_EQ(Count("booster_rainbow"), 4);
    EXPECT_TRUE(Larkspire::InventoryItem::IsInfinite(Count("coin")));
}

TEST_F(RefillPopupTest, AParameterNamingNoBoosterOffersNothing) {
    // The values cover no parameter, a text instead of a pair, a first number other than 0 or 1,
    // and item numbers that match no kind in either enumeration, including a negative one.
    const Value bad[] = {Value(), Value("rainbow"), Value::Array{2, 0}, Value::Array{0, 3}, Value::Array{1, 4},
                         Value::Array{1, -1}};
    Set("coin", 1000);
    for (const Value& param : bad) {
        SCOPED_TRACE(param.ToText());
        // Emptied for each value, so a report from an earlier round cannot satisfy the check
        // below.
        Log().Clear();
        Open("AddBoosterPopup", param);
        EXPECT_EQ(Boosters()->itemType, ItemType::NONE);
        EXPECT_TRUE(Log().ContainsSubstring("AddBoosterPopup : no booster")) << "reported";
        Click("AddBoosterPopup/Row3/Buy");
        EXPECT_EQ(Count("coin"), 1000) << "nothing bought";
        Click("AddBoosterPopup/Close");
    }
}

TEST_F(RefillPopupTest, ADestroyedPopupIsNeverCalled) {
    Open("AddBoosterPopup", Value::Array{0, 0});  // its start subscribes it for its life
    Click("AddBoosterPopup/Close");
    Set("heart", 3);
    Open("AddHeartPopup");
    // Both counts are taken while the two popups exist, so each destruction must lower its own
    // event by exactly one. Comparing with the earlier count leaves room for other listeners.
    const size_t heartListeners = HeartSystem::onChangeHeart().ListenerCount();
    const size_t boosterListeners = AddBoosterItem::OnPurchased().ListenerCount();
    ASSERT_GE(heartListeners, 1u);
    ASSERT_GE(boosterListeners, 1u);
    engine::GameObject::DestroyImmediate(Find("AddHeartPopup"));
    engine::GameObject::DestroyImmediate(Find("AddBoosterPopup"));
    EXPECT_EQ(HeartSystem::onChangeHeart().ListenerCount(), heartListeners - 1);
    EXPECT_EQ(HeartSystem::onChangeTime().ListenerCount(), 0u);
    EXPECT_EQ(AddBoosterItem::OnPurchased().ListenerCount(), boosterListeners - 1);
    // Raised after the destruction on purpose: a subscription left behind would run a handler on
    // an object that is gone.
    HeartSystem::onChangeHeart().Raise(false);
    HeartSystem::onChangeTime().Raise(false, 0, 1, 2);
    AddBoosterItem::OnPurchased().Raise();
    // The heart popup was destroyed while still open, so the stack is emptied here instead of
    // through its close button.
    PopupManager::Clear();
}

TEST_F(RefillPopupTest, LeavingDropsTheLifeEvents) {
    Set("heart", 3);
    // The time subscription follows the popup being open, not the object's life: it appears on
    // opening and is gone after closing, although the popup object can be opened again.
    const size_t before = HeartSystem::onChangeTime().ListenerCount();
    Open("AddHeartPopup");
    EXPECT_EQ(HeartSystem::onChangeTime().ListenerCount(), before + 1);
    Click("AddHeartPopup/Close");
    EXPECT_EQ(HeartSystem::onChangeTime().ListenerCount(), before);
}

}  // namespace
