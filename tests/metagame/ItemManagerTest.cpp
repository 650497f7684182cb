// The item helper: kinds to wallet ids and log words, the booster mappings and prices, display
// prices, and gains and uses that save the wallet every time.
#include "metagame/ItemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "metagame/Wallet.h"
#include "support/Services.h"

namespace {

using IT = ItemManager::ITEM_TYPE;
using LT = ItemManager::LogType;
using Larkspire::Wallet;

// Checks the static item helper against the wallet behind it. Tables of kinds, boosters, prices
// and texts are walked row by row, then gains and uses are read back twice: as a count from the
// helper and as text from the preferences through Saved(), which tells a change in memory from one
// that was stored. Counts within a test build on the starting wallet and on the calls before them,
// so the order of those calls matters.
class ItemManagerTest : public support::ServicesTest {
  protected:
    // Returns the raw stored text. The tests look for fragments such as "hammer",5, an id directly
    // followed by its count, so they depend on that stored form.
    std::string Saved() { return engine::Preferences::GetString("wallet_inventory"); }
};

TEST_F(ItemManagerTest, KindsMapToWalletIdsTitlesAndLogWords) {
    struct Kind {
        IT type;
        const char* id;
        const char* title;
    };
    // The title need not resemble the id: "swipe" is shown as "Magic Glove" and "vertical" as
    // "Rocket".
    const std::vector<Kind> kinds = {
        {IT::COIN, "coin", "Coins"},
        {IT::HEART, "heart", "Lives"},
        {IT::HAMMER, "hammer", "Hammer"},
        {IT::SWIPE, "swipe", "Magic Glove"},
        {IT::HORIZONTAL, "horizontal", "Skateboard"},
        {IT::VERTICAL, "vertical", "Rocket"},
        {IT::BOOSTER_RAINBOW, "booster_rainbow", "Rainbow"},
        {IT::BOOSTER_LINE, "booster_line", "Line Blast"},
        {IT::BOOSTER_BOMB, "booster_bomb", "Bomb"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.id);
        // The helper returns an optional. An empty one equals no id, so a kind without a mapping
        // fails here.
        EXPECT_EQ(ItemManager::ItemDictionary(k.type), k.id);
        EXPECT_EQ(ItemManager::GetItemTitle(k.type), k.title) << "the catalogue's name";
        // An assertion rather than an expectation, because the next line dereferences the pointer;
        // a null ends the test here.
        ASSERT_NE(ItemManager::GetInventoryItem(k.type), nullptr);
        EXPECT_EQ(ItemManager::GetInventoryItem(k.type)->id, k.id);
    }
    // The words do not simply repeat the enum names: DAILY is logged as "attend", and NONE gives
    // an empty word.
    const std::vector<std::pair<LT, const char*>> words = {
        {LT::ADS, "ads"},     {LT::INIT, "init"},   {LT::CLEAR, "clear"},       {LT::DAILY, "attend"},
        {LT::EVENT, "event"}, {LT::QUEST, "quest"}, {LT::TUTORIAL, "tutorial"}, {LT::NONE, ""}};
    for (const auto& [type, word] : words) EXPECT_EQ(ItemManager::logDictionary(type), word);
}

TEST_F(ItemManagerTest, BoostersMapOntoItemKinds) {
    // The in-level BOMB has no item kind and maps to NONE, just as GAME_ITEM::NONE does.
    const std::vector<std::pair<GAME_ITEM, IT>> inLevel = {
        {GAME_ITEM::HAMMER, IT::HAMMER},         {GAME_ITEM::SWIPE, IT::SWIPE}, {GAME_ITEM::VERTICAL, IT::VERTICAL},
        {GAME_ITEM::HORIZONTAL, IT::HORIZONTAL}, {GAME_ITEM::BOMB, IT::NONE},   {GAME_ITEM::NONE, IT::NONE}};
    for (const auto& [item, type] : inLevel)
        EXPECT_EQ(ItemManager::GetItemType(item), type) << static_cast<int>(item);
    // The same function name is overloaded on the enum type, so the pre-level BOOSTER_BOMB does
    // get a kind although the in-level BOMB gets none.
    const std::vector<std::pair<BOOSTER_ITEM, IT>> preLevel = {{BOOSTER_ITEM::BOOSTER_RAINBOW, IT::BOOSTER_RAINBOW},
                                                               {BOOSTER_ITEM::BOOSTER_LINE, IT::BOOSTER_LINE},
                                                               {BOOSTER_ITEM::BOOSTER_BOMB, IT::BOOSTER_BOMB},
                                                               {BOOSTER_ITEM::NONE, IT::NONE}};
    for (const auto& [item, type] : preLevel)
        EXPECT_EQ(ItemManager::GetItemType(item), type) << static_cast<int>(item);
}

TEST_F(ItemManagerTest, BoosterPricesAndHelpTexts) {
    struct Price {
        IT type;
        int one, three;
        const char* desc;
    };
    // Three cost two and a half times one: 200 gives 500, 300 gives 750, 100 gives 250. COIN,
    // HEART and NONE have no help text and get 100 and 250, the same prices as the line and bomb
    // boosters.
    const std::vector<Price> prices = {
        {IT::HAMMER, 200, 500, "Tap any item to remove it!"},
        {IT::SWIPE, 200, 500, "Drag any item \nto switch 2 things!"},
        {IT::BOOSTER_RAINBOW, 200, 500, "Start to play with a Rainbow ball!"},
        {IT::HORIZONTAL, 300, 750, "Tap any item to remove \neverything in that row!"},
        {IT::VERTICAL, 300, 750, "Tap any item to remove \neverything in that column!"},
        {IT::BOOSTER_LINE, 100, 250, "Start to play with a Line rocket!"},
        {IT::BOOSTER_BOMB, 100, 250, "Start to play with a color bomb!"},
        {IT::COIN, 100, 250, ""},
        {IT::HEART, 100, 250, ""},
        {IT::NONE, 100, 250, ""},
    };
    for (const Price& p : prices) {
        SCOPED_TRACE(static_cast<int>(p.type));
        // The flag picks the price of a single item when true and of three when false.
        EXPECT_EQ(ItemManager::GetBoosterPrice(p.type, true), p.one);
        EXPECT_EQ(ItemManager::GetBoosterPrice(p.type, false), p.three);
        EXPECT_EQ(ItemManager::GetDesc(p.type), p.desc);
    }
}

TEST_F(ItemManagerTest, DisplayPriceKeepsTheCodeAndDropsCurrencySymbols) {
    struct Case {
        const char* price;
        const char* serverPrice;
        const char* shown;
    };
    // The won and yen literals are split after their last byte, because a hex escape takes in
    // every hex digit that follows: \xA9 joined to "1,200" would swallow the 1.
    const std::vector<Case> cases = {
        {"0.99", "", "USD 0.99"},                                  // no store answer yet
        {"0.99", "0.99", "USD 0.99"},                              // the store's text equals the price
        {"0.99", "KRW \xE2\x82\xA9" "1,200", "KRW 1,200"},         // the won sign goes
        {"0.99", "  USD $0.99\t", "USD 0.99"},                     // trimmed first
        {"4.99", "JPY \xEF\xBF\xA5" "600+tax", "JPY 600+"},         // lower case goes too
    };
    for (const Case& c : cases) {
        Larkspire::ShopItem item{.id = "pack", .price = c.price, .serverPrice = c.serverPrice};
        // In the yen row the sign and "tax" are dropped while the code, the space, the digits and
        // the plus stay, which leaves "JPY 600+".
        EXPECT_EQ(ItemManager::GetDisplayPrice(item), c.shown) << c.serverPrice;
    }
}

TEST_F(ItemManagerTest, EveryGainAndUseSavesTheWallet) {
    ItemManager::Gain(IT::HAMMER, 2, LT::QUEST);
    // The test wallet starts with three hammers, so a gain of two makes five.
    EXPECT_EQ(ItemManager::ItemCount(IT::HAMMER), 5);
    EXPECT_NE(Saved().find("\"hammer\",5"), std::string::npos);
    // This overload takes the in-level booster and finds its kind first; three rockets held plus
    // one make four.
    ItemManager::Gain(GAME_ITEM::VERTICAL, 1, LT::TUTORIAL);
    EXPECT_NE(Saved().find("\"vertical\",4"), std::string::npos);
    EXPECT_TRUE(ItemManager::Use(IT::HAMMER, 1, LT::NONE));
    EXPECT_NE(Saved().find("\"hammer\",4"), std::string::npos);
    // The log line is matched with its exact spacing, two blanks before "count".
    EXPECT_TRUE(Log().Contains(engine::LogType::Log, "wallet.Gain : hammer  count:2"));
    // More coins than held: all gone, and the use still counts (callers test first).
    EXPECT_TRUE(ItemManager::Use(IT::COIN, 800, LT::NONE));
    // The count stops at zero instead of going negative.
    EXPECT_EQ(ItemManager::ItemCount(IT::COIN), 0);
    EXPECT_NE(Saved().find("\"coin\",0"), std::string::npos);
    // With nothing held the use is refused, unlike the oversized use above, which started from a
    // positive count.
    EXPECT_FALSE(ItemManager::Use(IT::COIN, 1, LT::NONE)) << "none held";
}

TEST_F(ItemManagerTest, NoneIsInert) {
    // The whole stored text is kept, so any write that altered the wallet would show in the
    // comparison at the end.
    const std::string before = Saved();
    ItemManager::Gain(IT::NONE, 3, LT::CLEAR);
    // BOMB maps to NONE, so this reaches the same dead end through the other overload.
    ItemManager::Gain(GAME_ITEM::BOMB, 3, LT::CLEAR);
    EXPECT_FALSE(ItemManager::Use(IT::NONE, 1, LT::NONE));
    EXPECT_EQ(ItemManager::ItemCount(IT::NONE), 0);
    EXPECT_EQ(ItemManager::GetInventoryItem(IT::NONE), nullptr);
    EXPECT_EQ(ItemManager::GetItemTitle(IT::NONE), "");
    // An unknown id is an empty optional, whereas an unknown title is an empty string.
    EXPECT_EQ(ItemManager::ItemDictionary(IT::NONE), std::nullopt);
    EXPECT_EQ(Saved(), before) << "nothing saved";
    EXPECT_FALSE(Log().ContainsSubstring("wallet.Gain"));
}

TEST_F(ItemManagerTest, StarterIsOwnedOnceItsMarkerIsHeld) {
    EXPECT_FALSE(ItemManager::HasStarter());
    // The pack goes straight to the wallet, past the item helper, so HasStarter must find
    // ownership in what the wallet holds. The dereference needs "starter" in the test catalogue.
    Wallet::Gain(*TillboxContext::Instance()->GetShopItemByID("starter"), "iap");
    EXPECT_TRUE(ItemManager::HasStarter());
    EXPECT_EQ(ItemManager::PURCHASE_COUNT_KEY, std::string("PURCHASE_COUNT_KEY"));
}

}  // namespace
