// The shop's cards over the recording store: filled from their catalogue entry, a bundle's
// marker hidden and its hours shown, purchases thanked, failures quiet, and the bought hours of
// any bundle turned into infinite-lives minutes wherever the grant comes from.
#include "metagame/ShopItem.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/ItemManager.h"
#include "metagame/ShopBundleItem.h"
#include "metagame/ShopFixture.h"
#include "metagame/ShopViews.h"
#include "metagame/Wallet.h"
#include "screens/map/LevelOverlayHandler.h"

namespace {

using Outcome = sdk::RecordingStore::Outcome;

// Builds cards on a tab of the test's own and clicks them by path, then follows the purchase
// through the recording store to the wallet, the timers, the alert and the card's OnPurchased
// event. A separate coin counter is registered in the static LevelOverlayHandler::CoinInfo, where
// a purchase looks for the counter to refresh. Answers arrive some frames after the click, so
// tests run frames before they check the outcome.
class ShopPopupCardTest : public shop_test::ShopTest {
  protected:
    ShopPopupCardTest() {
        tab = engine::GameObject::Create("StoreTab", Find("PopupCanvas"));
        tab->AddComponent<engine::RectTransform>()->Stretch();
        // The map overlay's counter, which every card purchase refreshes.
        auto counter = engine::GameObject::Create("Counter", tab.get());
        coins = counter->AddComponent<CoinInfo>();
        coins->coinCount = engine::Ref<engine::Text>(counter->AddComponent<engine::Text>());
        LevelOverlayHandler::CoinInfo = engine::Ref<CoinInfo>(coins);
    }
    // The static reference would otherwise outlive the counter and reach into the next test.
    ~ShopPopupCardTest() override { LevelOverlayHandler::CoinInfo = {}; }

    // The slots are the same for any id: the card is offered four items, and the catalogue entry
    // decides which of them get a count. The hammer is there as an item that the test bundle does
    // not contain.
    ShopBundleItem* Bundle(const std::string& id) {
        ShopBundleItem* card =
            ShopViews::BundleCard(tab.get(), id, {"coin", "hearttime", "starter_pkg", "hammer"}, {0, 0});
        Frames(1);  // laid out, so a click finds it where it is drawn
        return card;
    }
    ShopItem* Item(const std::string& id) {
        ShopItem* card = ShopViews::ItemCard(tab.get(), id, {"coin"}, {0, 300});
        Frames(1);
        return card;
    }
    int InitiatedPurchases() {
        int n = 0;
        // Adds one for each recorded call that starts with this name, so the product named after
        // it does not matter.
        for (const std::string& call : store->calls) n += call.rfind("InitiatePurchase", 0) == 0;
        return n;
    }

    engine::Ref<engine::GameObject> tab;
    CoinInfo* coins = nullptr;
};

TEST_F(ShopPopupCardTest, EveryShopCardNamesACashEntryOfTheCatalogue) {
    engine::GameObject* shop = Find("ShopPopup");
    ASSERT_NE(shop, nullptr);
    int cards = 0;
    auto check = [&](const engine::Component& card, const std::string& id) {
        SCOPED_TRACE(id);
        ++cards;
        EXPECT_EQ(card.gameObject().name(), id) << "a script clicks the card by its id";
        const Larkspire::ShopItem* entry = ShopItem::Entry(id);
        // An assertion inside the lambda leaves just the lambda, so the remaining cards are still
        // checked.
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->IsCashPrice());
        EXPECT_NE(card.transform().Find("BtnBuy/text"), nullptr);
    };
    // The shop has not been opened here, so the search is told to include inactive objects.
    for (ShopItem* card : shop->GetComponentsInChildren<ShopItem>(true)) check(*card, card->id);
    for (ShopBundleItem* card : shop->GetComponentsInChildren<ShopBundleItem>(true)) check(*card, card->id);
    EXPECT_EQ(cards, 6);
}

TEST_F(ShopPopupCardTest, AnIdMissingFromTheCatalogueShowsHasNoItemAndBuysNothing) {
    ShopItem* item = Item("no_such_pack");
    ShopBundleItem* bundle = Bundle("no_such_bundle");
    EXPECT_EQ(TextOf("StoreTab/no_such_pack/BtnBuy/text"), "HAS NO ITEM");
    EXPECT_EQ(TextOf("StoreTab/no_such_bundle/BtnBuy/text"), "HAS NO ITEM");
    // The name is built from the id, not from the catalogue, so a bundle without an entry still
    // gets one.
    EXPECT_EQ(TextOf("StoreTab/no_such_bundle/name"), "No_such_bundle Bundle");
    int answers = 0;
    auto a = item->OnPurchased.Subscribe([&] { ++answers; });
    auto b = bundle->OnPurchased.Subscribe([&] { ++answers; });
    const int before = Count("coin");
    Click("StoreTab/no_such_pack/BtnBuy");
    Click("StoreTab/no_such_bundle/BtnBuy");
    Frames(4);
    // The click ends before the store is asked, which is why the event stays silent too: there is
    // no answer to report.
    EXPECT_EQ(InitiatedPurchases(), 0);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(Count("coin"), before);
    EXPECT_FALSE(IsOpen("AlertPopup"));
    EXPECT_TRUE(Log().ContainsSubstring("no_catalogue_entry_no_such_pack"));
}

TEST_F(ShopPopupCardTest, ABundleShowsItsCountsAndHoursButNotItsMarker) {
    Bundle(kHeartBundle);
    const std::string card = std::string("StoreTab/") + kHeartBundle;
    EXPECT_EQ(TextOf(card + "/name"), "Continue2 Bundle");
    EXPECT_EQ(TextOf(card + "/coin/count"), "2000");
    // The count of a hearttime reward is in hours, and the card marks it with an h.
    EXPECT_EQ(TextOf(card + "/hearttime/count"), "2h");
    EXPECT_TRUE(Active(card + "/hearttime"));
    EXPECT_EQ(TextOf(card + "/starter_pkg/count"), "") << "marker items are not shown";
    EXPECT_EQ(TextOf(card + "/hammer/count"), "") << "not in the entry";
    EXPECT_EQ(SpriteOf(Get<engine::Image>(card + "/icon")), "img_bundle_continue2");
    EXPECT_EQ(TextOf(card + "/BtnBuy/text"), ItemManager::GetDisplayPrice(*ShopItem::Entry(kHeartBundle)));

    // Without hours the slot stays hidden.
    Bundle("bundle_1");
    EXPECT_FALSE(Active("StoreTab/bundle_1/hearttime"));
    EXPECT_EQ(TextOf("StoreTab/bundle_1/coin/count"), "1000");
    // A single-item card shows its count beside the item.
    Item("coin_pack_2");
    EXPECT_EQ(TextOf("StoreTab/coin_pack_2/coincount"), "1200");
}

TEST_F(ShopPopupCardTest, ABoughtBundleThanksAndItsHoursBecomeInfiniteLives) {
    ShopBundleItem* bundle = Bundle(kHeartBundle);
    int answers = 0;
    auto token = bundle->OnPurchased.Subscribe([&] { ++answers; });
    const int before = Count("coin");
    Click(std::string("StoreTab/") + kHeartBundle + "/BtnBuy");
    Frames(4);
    EXPECT_EQ(Count("coin"), before + 2000);
    EXPECT_EQ(Count("hearttime"), 0) << "no hours left in the wallet";
    // Two bought hours become 120 minutes on the infinite-lives timer, and the wallet's own count
    // returns to zero so that they cannot be turned into time twice.
    EXPECT_EQ(InfiniteMinutes(), 120);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(coins->coinCount->text, std::to_string(before + 2000)) << "the map's counter refreshed";
    ASSERT_TRUE(IsOpen("AlertPopup"));
    EXPECT_EQ(TextOf("AlertPopup/Title"), "Success!");
    // Saved: a restart finds the coins and no hours.
    const std::string saved = engine::Preferences::GetString(Larkspire::Wallet::kPreferenceKey);
    // The saved text pairs an id with its count, so this looks for the hours stored as zero. Had
    // the save come before the conversion, a restart would find two hours still there.
    EXPECT_NE(saved.find("\"hearttime\",0"), std::string::npos) << saved;
}

TEST_F(ShopPopupCardTest, AFailedOrCancelledPurchaseShowsNoAlertAndRefreshesTheCounter) {
    for (Outcome outcome : {Outcome::Cancel, Outcome::Fail}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // Both rounds use the same path, so the first round's card must be gone before the second
        // is made, or the click could land on the old one.
        engine::GameObject::DestroyImmediate(Find("StoreTab/coin_pack_1"));
        ShopItem* item = Item("coin_pack_1");
        store->Script("coin_pack_1", {{outcome, "PaymentDeclined"}});
        // The gain leaves the counter showing an old number, so the check at the end of the round
        // fails unless the answer really refreshes it.
        Larkspire::Wallet::Gain("coin", 7);  // changed behind the counter's back
        int answers = 0;
        auto token = item->OnPurchased.Subscribe([&] { ++answers; });
        const int before = Count("coin");
        Click("StoreTab/coin_pack_1/BtnBuy");
        Frames(4);
        EXPECT_EQ(Count("coin"), before);
        EXPECT_FALSE(IsOpen("AlertPopup"));
        // OnPurchased fires for a cancelled or failed purchase as well: it tells that the answer
        // has come, not that something was bought.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(coins->coinCount->text, std::to_string(before));
    }
}

TEST_F(ShopPopupCardTest, HoursBoughtAnyWayBecomeInfiniteLives) {
    // Through the bundle popup, then recovered at start-up (paid, no request waiting).
    Open("BundleItemPopup", static_cast<int>(2));
    Click("BundleItemPopup/Purchase");
    Frames(4);
    EXPECT_EQ(Count("hearttime"), 0);
    EXPECT_EQ(InfiniteMinutes(), 120);
    Click("AlertPopup/Close");

    // The next start finds a purchase the store holds pending (paid, the app gone before the grant).
    store->pendingAtStart = {{"T-recovered", kHeartBundle}};
    // Resetting the two store objects and preparing again plays the part of an app restart, while
    // the wallet and the timers keep their state.
    Larkspire::Store::IAPHelper::Reset();
    Larkspire::Store::Tillbox::Reset();
    Prepare();
    EXPECT_EQ(Count("hearttime"), 0);
    // The second grant of two hours is added to the time still running: 120 + 120 = 240.
    EXPECT_EQ(InfiniteMinutes(), 240) << "the running timer grows";
    EXPECT_EQ(store->completed.back(), "T-recovered");

    // A once-only bundle restored on a new device (its marker missing, the store holding its receipt).
    store->productScripts["continue1"].hasReceipt = true;
    Larkspire::Store::IAPHelper::Reset();
    Larkspire::Store::Tillbox::Reset();
    Prepare();
    // The restored bundle brings back its marker, which shows that it is owned, together with its
    // one hour: 240 + 60 = 300.
    EXPECT_EQ(Count("continue1_pkg"), 1);
    EXPECT_EQ(Count("hearttime"), 0);
    EXPECT_EQ(InfiniteMinutes(), 300);
}

TEST_F(ShopPopupCardTest, ACardGoneBeforeTheAnswerIsNotCalled) {
    Bundle("bundle_1");
    const int before = Count("coin");
    // The delay keeps the answer outstanding after the click, which leaves time to destroy the
    // card; the 25 frames below are enough to pass it.
    store->delayFrames = 20;
    Click("StoreTab/bundle_1/BtnBuy");
    ASSERT_EQ(Count("coin"), before) << "not answered yet";
    engine::GameObject::DestroyImmediate(Find("StoreTab/bundle_1"));
    Frames(25);
    EXPECT_EQ(Count("coin"), before + 1000) << "the grant does not depend on the card";
    EXPECT_TRUE(IsOpen("AlertPopup"));
    // The counter is refreshed although the card is gone, so the refresh cannot hang on the card's
    // own handler.
    EXPECT_EQ(coins->coinCount->text, std::to_string(before + 1000));
}

TEST_F(ShopPopupCardTest, TitleCaseCapitalisesEachWord) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A word begins after a space and not after an underscore, and its other letters become lower
    // case, so BUNDLE_1 turns into Bundle_1. Double spaces are kept, and an empty text stays
    // empty.
    for (const Case& c : {Case{"starter bundle", "Starter Bundle"},
                          Case{"BUNDLE_1 bundle", "Bundle_1 Bundle"}, Case{"", ""}, Case{"a  b", "A  B"}})
        EXPECT_EQ(ShopBundleItem::TitleCase(c.in), c.out) << c.in;
}

TEST_F(ShopPopupCardTest, CoinInfoShowsTheWalletCoins) {
    auto o = engine::GameObject::Create("Coins");
    auto* info = o->AddComponent<CoinInfo>();
    info->Refresh();  // no text yet: nothing to show, nothing breaks
    info->coinCount = engine::Ref<engine::Text>(o->AddComponent<engine::Text>());
    Larkspire::Wallet::Gain("coin", 7);
    info->Refresh();
    // The expected text is read from the wallet, so the test does not depend on how many coins a
    // new wallet starts with.
    EXPECT_EQ(info->coinCount->text, std::to_string(Larkspire::Wallet::GetItemCount("coin")));
}

}  // namespace
