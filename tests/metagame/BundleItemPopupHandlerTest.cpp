// "BundleItemPopup": the offer each bundle type reads, the coin-dependent picture, a purchase that
// closes only after its thank-you, failures that leave it open, and close.
#include "metagame/BundleItemPopupHandler.h"

#include <gtest/gtest.h>

#include "metagame/ShopFixture.h"

namespace {

using Outcome = sdk::RecordingStore::Outcome;
using BUNDLE_TYPE = BundleItemPopupHandler::BUNDLE_TYPE;

class BundleItemPopupTest : public shop_test::ShopTest {
  protected:
    BundleItemPopupHandler* Popup() { return Get<BundleItemPopupHandler>("BundleItemPopup"); }
    // The bundle type travels as the popup's integer parameter, which is why a number outside the
    // enum can be passed in as well.
    void OpenBundle(BUNDLE_TYPE type) { Open("BundleItemPopup", static_cast<int>(type)); }
    // The popup reports how it was left as a plain integer, so the exit types are cast once here
    // for the comparisons.
    static constexpr int kPurchase = static_cast<int>(BundleItemPopupHandler::EXIT_TYPE::PURCHASE);
    static constexpr int kCancel = static_cast<int>(BundleItemPopupHandler::EXIT_TYPE::CANCEL);
};

TEST_F(BundleItemPopupTest, EachTypeReadsItsEntryAndShowsItsOffer) {
    struct Case {
        BUNDLE_TYPE type;
        const char* id;
        const char* title;
        const char* badge;
        bool green;
        const char* coins;
        const char* rainbow;
        const char* hammer;
    };
    const Case cases[] = {
        {BUNDLE_TYPE::STARTER, "starter", "Starter's Bundle", "img_50off", true, "1000", "x2", "x1"},
        // After the starter: no rainbow left over from it.
        {BUNDLE_TYPE::CONTINUE1, "continue1", "Don't give up!", "img_40off", false, "900", "x0", "x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The types are opened in turn within one test, so anything the first offer left behind
        // would show in the second.
        OpenBundle(c.type);
        BundleItemPopupHandler* p = Popup();
        EXPECT_EQ(p->id, c.id);
        EXPECT_EQ(p->title->text, c.title);
        EXPECT_EQ(SpriteOf(p->badge.get_if()), c.badge);
        // Exactly one of the two descriptions is active: green for the starter, brown for the
        // other type.
        EXPECT_EQ(p->descGreen->activeSelf(), c.green);
        EXPECT_EQ(p->descBrown->activeSelf(), !c.green);
        EXPECT_EQ(p->coinAmount->text, c.coins);
        EXPECT_EQ(p->readyBoosterAmount->text, c.rainbow);
        EXPECT_EQ(p->ingameBoosterAmount->text, c.hammer);
        // The expected price is worked out from the same shop entry, so the test does not depend
        // on a particular amount.
        EXPECT_EQ(p->price->text,
                  ItemManager::GetDisplayPrice(*Larkspire::Context::Tillbox()->GetShopItemByID(c.id)));
        Click("BundleItemPopup/Close");
        EXPECT_EQ(result->AsInt(), kCancel);
    }
}

TEST_F(BundleItemPopupTest, UpToTwoHundredCoinsShowTheStarterPicture) {
    // The limit is inclusive: 200 coins still show the starter picture, 201 already the camper
    // one.
    for (const auto& [coins, picture] :
         {std::pair{200, "img_bundle_starter"}, std::pair{201, "img_bundle_camper"},
          std::pair{2000, "img_bundle_camper"}}) {
        SCOPED_TRACE(coins);
        // Changes the shop entry in place, and before the opening, because the popup chooses its
        // picture from the coin reward it finds there.
        for (auto& package : Larkspire::Context::Tillbox()->GetShopItemByID("starter")->rewards)
            if (package.itemId == "coin") package.count = coins;
        OpenBundle(BUNDLE_TYPE::STARTER);
        EXPECT_EQ(SpriteOf(Popup()->bundleIcon.get_if()), picture);
        Click("BundleItemPopup/Close");
    }
}

TEST_F(BundleItemPopupTest, APurchaseClosesWithPurchaseOnceTheAlertCloses) {
    OpenBundle(BUNDLE_TYPE::STARTER);
    Click("BundleItemPopup/Purchase");
    // Gives the store a few frames to answer before the outcome is read.
    Frames(4);
    EXPECT_EQ(Count("starter_pkg"), 1);
    // The thank-you lies on top while the bundle popup waits underneath, still without a result.
    // The package is already counted by then.
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"BundleItemPopup", "AlertPopup"}));
    EXPECT_FALSE(result.has_value());
    Click("AlertPopup/Close");
    EXPECT_FALSE(IsOpen("BundleItemPopup"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->AsInt(), kPurchase);
}

TEST_F(BundleItemPopupTest, AFailedOrCancelledPurchaseLeavesItOpen) {
    for (Outcome outcome : {Outcome::Cancel, Outcome::Fail}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // The outcome is scripted for this product before the click that starts the purchase.
        store->Script("continue1", {{outcome, "PaymentDeclined"}});
        OpenBundle(BUNDLE_TYPE::CONTINUE1);
        Click("BundleItemPopup/Purchase");
        Frames(4);
        // Neither outcome brings up an alert or counts a package; the offer just stays open.
        EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"BundleItemPopup"}));
        EXPECT_EQ(Count("continue1_pkg"), 0);
        // Escape leaves with the same cancel result as the close button, and Settle lets the
        // closing finish before it is read.
        Popup()->OnEscape();
        Settle();
        EXPECT_EQ(result->AsInt(), kCancel);
    }
}

TEST_F(BundleItemPopupTest, AMissingEntryAssertsAndSellsNothing) {
    // Renaming the entry makes the lookup by "continue1" come back empty, as if the shop did not
    // sell it.
    Larkspire::Context::Tillbox()->GetShopItemByID("continue1")->id = "gone";
    OpenBundle(BUNDLE_TYPE::CONTINUE1);
    EXPECT_TRUE(Log().ContainsSubstring("Bundle_item_continue1_is_null_in_bundleitemPopup"));
    Click("BundleItemPopup/Purchase");
    Frames(4);
    // No purchase is expected anywhere in this test, so the whole call list is searched. rfind at
    // position 0 matches only a call that begins with the word.
    for (const std::string& call : store->calls)
        EXPECT_EQ(call.rfind("InitiatePurchase", 0), std::string::npos);
    EXPECT_TRUE(IsOpen("BundleItemPopup"));
    Click("BundleItemPopup/Close");

    // A number that names no bundle type opens an empty offer that sells nothing.
    Log().Clear();
    Open("BundleItemPopup", 7);
    EXPECT_TRUE(Log().ContainsSubstring("no_bundle_type_7"));
    // The id stays empty, so the purchase click below has no product to ask the store for.
    EXPECT_EQ(Popup()->id, "");
    Click("BundleItemPopup/Purchase");
    Frames(4);
    for (const std::string& call : store->calls)
        EXPECT_EQ(call.rfind("InitiatePurchase", 0), std::string::npos);
}

}  // namespace
