// "ShopPopup" driven as a player drives it: the starter offer against the other bundles before
// and after "more", the starter card gone once bought, and close and the back key.
#include "metagame/ShopPopupHandler.h"

#include <gtest/gtest.h>

#include "metagame/ShopFixture.h"
#include "screenfw/EscapeButtonHandler.h"

namespace {

class ShopPopupTest : public shop_test::ShopTest {};

TEST_F(ShopPopupTest, TheStarterOfferStandsInForTheBundlesUntilMore) {
    struct Case {
        int cleared;
        bool starterOwned;
        bool starter, bundles;  // on entering
        bool starterAfterMore, bundlesAfterMore;
    };
    const Case cases[] = {
        {30, false, true, false, true, true},   // the starter can be bought: the bundles wait for "more"
        {29, false, false, true, false, true},  // too early for the starter
        {35, true, false, true, false, true},   // bought already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleared << " cleared, owned " << c.starterOwned);
        Clear(c.cleared);
        if (c.starterOwned) Larkspire::Wallet::Gain("starter_pkg", 1);  // the last case: kept
        Open("ShopPopup");
        EXPECT_TRUE(Active("ShopPopup/More"));
        EXPECT_EQ(Active("ShopPopup/StarterOffer"), c.starter);
        EXPECT_EQ(Active("ShopPopup/Bundles"), c.bundles);
        EXPECT_FALSE(Active("ShopPopup/coin_pack_3")) << "behind more";
        EXPECT_TRUE(Active("ShopPopup/coin_pack_1"));
        Click("ShopPopup/More");
        EXPECT_FALSE(Active("ShopPopup/More"));
        EXPECT_TRUE(Active("ShopPopup/coin_pack_3"));
        EXPECT_EQ(Active("ShopPopup/StarterOffer"), c.starterAfterMore);
        EXPECT_EQ(Active("ShopPopup/Bundles"), c.bundlesAfterMore);
        // RefreshBundles after "more" keeps both kinds as they stand.
        Get<ShopPopupHandler>("ShopPopup")->RefreshBundles();
        EXPECT_EQ(Active("ShopPopup/StarterOffer"), c.starterAfterMore);
        EXPECT_EQ(Active("ShopPopup/Bundles"), c.bundlesAfterMore);
        Click("ShopPopup/Close");
        EXPECT_FALSE(IsOpen("ShopPopup"));
        EXPECT_TRUE(result && result->IsNone()) << "closes with none";
    }
}

TEST_F(ShopPopupTest, TheStarterCardHidesOnceBought) {
    Clear(30);
    Open("ShopPopup");
    ASSERT_TRUE(Active("ShopPopup/starter"));
    const int before = Count("coin");
    Click("ShopPopup/starter/BtnBuy");
    Frames(4);
    EXPECT_EQ(Count("starter_pkg"), 1);
    EXPECT_EQ(Count("coin"), before + 1000);
    EXPECT_FALSE(Active("ShopPopup/StarterOffer"));
    EXPECT_TRUE(Active("ShopPopup/Bundles"));
    ASSERT_TRUE(IsOpen("AlertPopup"));
    Click("AlertPopup/Close");
    EXPECT_TRUE(IsOpen("ShopPopup")) << "the shop stays for more";

    // The next visit shows no starter either.
    Click("ShopPopup/Close");
    Open("ShopPopup");
    EXPECT_FALSE(Active("ShopPopup/StarterOffer"));
}

TEST_F(ShopPopupTest, TheBackKeyCloses) {
    Open("ShopPopup");
    Get<ShopPopupHandler>("ShopPopup")->OnEscape();
    Settle();
    EXPECT_FALSE(IsOpen("ShopPopup"));
}

}  // namespace
