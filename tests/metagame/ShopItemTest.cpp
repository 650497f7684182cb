// The store cards' first cut, coin packs and bundles alike: filled from the catalogue, a purchase
// adds the rewards, saves, notifies and thanks; without a catalogue item nothing is bought.
#include "metagame/ShopItem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/ShopBundleItem.h"
#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using popups_test::PopupsTest;

class ShopItemTest : public PopupsTest {
  protected:
    ShopItemTest() {
        tab = engine::GameObject::Create("StoreTab", Find("PopupCanvas"));
        tab->AddComponent<engine::RectTransform>()->Stretch();
    }
    // A card of each kind under the tab: (its path, its Init, its purchase event).
    struct Card {
        std::string path;
        std::function<void()> init;
        engine::Event<>* purchased;
        engine::Text* title;
        engine::Text* desc;
        std::string itemId;
    };
    std::vector<Card> Cards() {
        ShopItem* pack = ShopItem::Create(tab->transform(), 1);
        ShopBundleItem* bundle = ShopBundleItem::Create(tab->transform(), 0);
        Frames(1);  // laid out, so a click finds each card where it is drawn
        return {{"StoreTab/ShopItem1", [pack] { pack->Init(); }, &pack->OnPurchased, pack->title.get_if(),
                 pack->desc.get_if(), pack->ItemId()},
                {"StoreTab/ShopBundleItem0", [bundle] { bundle->Init(); }, &bundle->OnPurchased,
                 bundle->title.get_if(), bundle->desc.get_if(), bundle->ItemId()}};
    }
    engine::Ref<engine::GameObject> tab;
};

TEST_F(ShopItemTest, CardsNameTheirCatalogueItems) {
    auto cards = Cards();
    EXPECT_EQ(cards[0].itemId, "coin_pack_2");
    EXPECT_EQ(cards[1].itemId, "bundle_1");
}

TEST_F(ShopItemTest, WithoutACatalogueItemACardBuysNothing) {
    TillboxContext::Instance()->shopItems.clear();
    for (Card& c : Cards()) {
        SCOPED_TRACE(c.path);
        int purchases = 0;
        auto token = c.purchased->Subscribe([&] { ++purchases; });
        c.init();
        EXPECT_EQ(c.title->text, "Coming soon");
        const int coins = Larkspire::Wallet::GetItemCount("coin");
        Click(c.path + "/Buy");
        EXPECT_EQ(purchases, 0);
        EXPECT_EQ(Larkspire::Wallet::GetItemCount("coin"), coins);
        EXPECT_FALSE(IsOpen("AlertPopup"));
    }
}

TEST_F(ShopItemTest, APurchaseAddsSavesNotifiesAndThanks) {
    for (Card& c : Cards()) {
        SCOPED_TRACE(c.path);
        int purchases = 0;
        auto token = c.purchased->Subscribe([&] { ++purchases; });
        c.init();
        EXPECT_EQ(c.title->text, c.itemId);
        const int coins = Larkspire::Wallet::GetItemCount("coin");
        Click(c.path + "/Buy");
        EXPECT_EQ(purchases, 1);
        EXPECT_GT(Larkspire::Wallet::GetItemCount("coin"), coins);
        EXPECT_TRUE(engine::Preferences::HasKey(Larkspire::Wallet::kPreferenceKey)) << "saved";
        ASSERT_TRUE(IsOpen("AlertPopup"));
        EXPECT_EQ(Get<engine::Text>("AlertPopup/Title")->text, "Success!");
        Click("AlertPopup/Close");
    }
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("booster_bomb"), 3 + 2);
}

TEST_F(ShopItemTest, CoinInfoShowsTheWalletCoins) {
    auto o = engine::GameObject::Create("Coins");
    auto* coins = o->AddComponent<CoinInfo>();
    coins->Refresh();  // no text yet: nothing to show, nothing breaks
    coins->coinCount = engine::Ref<engine::Text>(o->AddComponent<engine::Text>());
    Larkspire::Wallet::Gain("coin", 7);
    coins->Refresh();
    EXPECT_EQ(coins->coinCount->text, std::to_string(Larkspire::Wallet::GetItemCount("coin")));
}

}  // namespace
