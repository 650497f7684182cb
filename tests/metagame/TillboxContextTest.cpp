// The store context: the shipped catalogue, entries it cannot read, lookups, what can be sold, and
// the wallet it makes, saves and hands over.
#include "metagame/TillboxContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "metagame/Wallet.h"
#include "platform/Context.h"
#include "platform/Module.h"
#include "support/Services.h"

namespace {

using Larkspire::ShopItem;
using Larkspire::Wallet;
using Json = engine::json::Json;

// Checks how the store context turns settings into inventory and shop tables, how lookups hand out
// pointers to their entries, and how an entry answers for its price, its action and whether it can
// be sold. Reading and lookups run on contexts built locally from JSON, while wallet tests use the
// installed instance. Some answers depend on the current wallet as well as the entry, so gains
// have to come before the questions. The last test replaces the installed context, which saves the
// wallet through preferences and loads it again.
class TillboxContextTest : public support::ServicesTest {
  protected:
    // Needs an installed context: the instance is null once its owner has been destroyed, and this
    // would then dereference null.
    TillboxContext& Context() { return *TillboxContext::Instance(); }
    // Fills in only what the selling rules read. The id is fixed because an error text checked
    // below names it.
    static ShopItem Entry(std::vector<ShopItem::Package> rewards, bool enabled = true) {
        return ShopItem{.id = "entry", .enabled = enabled, .rewards = std::move(rewards)};
    }
};

TEST_F(TillboxContextTest, ShippedCatalogueHoldsTheIdsTheGameNames) {
    TillboxContext context(engine::Resources::LoadSettings(TillboxContext::kSettingsName));
    // An entry that cannot be read is skipped with an error, so a count of zero means the whole
    // shipped catalogue was taken in.
    EXPECT_EQ(Log().Count(engine::LogType::Error), 0u);
    struct Start {
        const char* id;
        int count;
        bool consumable;
    };
    // What a new player starts with. The three non-consumable entries are ownership markers: they
    // start at 0, and a count above that means bought.
    for (const Start& s : std::vector<Start>{{"coin", 500, true},
                                             {"heart", 5, true},
                                             {"hammer", 3, true},
                                             {"swipe", 3, true},
                                             {"horizontal", 3, true},
                                             {"vertical", 3, true},
                                             {"booster_rainbow", 3, true},
                                             {"booster_line", 3, true},
                                             {"booster_bomb", 3, true},
                                             {"hearttime", 0, true},
                                             {"starter_pkg", 0, false},
                                             {"continue1_pkg", 0, false},
                                             {"adsfree", 0, false}}) {
        SCOPED_TRACE(s.id);
        const Larkspire::InventoryItem* item = context.GetInventoryItemByID(s.id);
        // Stops here on a missing id, since the lines below read through the pointer.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->count, s.count);
        EXPECT_EQ(item->consumable, s.consumable);
        EXPECT_FALSE(item->name.empty());
    }
    for (const char* id : {"starter", "continue1", "continue2", "coin_pack_1", "coin_pack_2", "coin_pack_3",
                           "bundle_1", "bundle_2"}) {
        SCOPED_TRACE(id);
        const ShopItem* item = context.GetShopItemByID(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsCashPrice());
        EXPECT_FALSE(item->price.empty());
        ASSERT_FALSE(item->rewards.empty());
        // A reward whose id has no inventory entry would be a purchase with nothing to credit, so
        // each one is looked up.
        for (const auto& reward : item->rewards)
            EXPECT_NE(context.GetInventoryItemByID(reward.itemId), nullptr) << reward.itemId;
    }
    EXPECT_FALSE(context.GetShopItemByID("starter")->consumable()) << "bought once";
    // The marker has to come first, because the rules for selling look at the first reward; behind
    // the coins, it would not keep an owned starter from being offered again.
    EXPECT_EQ(context.GetShopItemByID("starter")->rewards.front().itemId, "starter_pkg");
}

TEST_F(TillboxContextTest, AnUnreadableEntryIsSkippedWithAnErrorNamingIt) {
    // Each bad entry breaks one thing: a wrong type, a missing id, or a number out of range.
    // 2147483648 is one more than a 32-bit int holds, and 1.5 is not a whole count. Good entries
    // stand before and after the bad ones to show that reading goes on.
    const Json settings = Json::parse(R"({
      "inventoryItems": [
        {"id": "coin", "count": 5, "consumable": true},
        {"id": "heart", "count": "five"},
        7,
        {"name": "no id"},
        {"id": "gem", "count": 2147483648},
        {"id": "star", "count": 1}
      ],
      "shopItems": [
        {"id": "pack", "type": 0, "rewards": [{"itemId": "coin", "count": 10}], "price": "0.99"},
        {"id": "bad_type", "type": 4},
        {"id": "bad_product", "productType": 3},
        {"id": "bad_rewards", "rewards": {"itemId": "coin"}},
        {"id": "bad_reward", "rewards": [{"itemId": "coin", "count": 1.5}]},
        {"id": "bad_price", "price": 0.99},
        {"id": "action", "type": 1, "productId": "Play@Director.OnPlay"}
      ]
    })");
    TillboxContext context(settings);
    // Six entries less four refused leaves two. The kept ones close up, so "star", sixth in the
    // settings, is at index 1 here.
    ASSERT_EQ(context.inventoryItems.size(), 2u);
    EXPECT_EQ(context.inventoryItems[0].id, "coin");
    EXPECT_EQ(context.inventoryItems[1].id, "star");
    EXPECT_TRUE(context.inventoryItems[1].hidden) << "hidden by default";
    ASSERT_EQ(context.shopItems.size(), 2u);
    EXPECT_EQ(context.shopItems[0].id, "pack");
    EXPECT_TRUE(context.shopItems[0].enabled) << "enabled by default";
    EXPECT_EQ(context.shopItems[1].type, Larkspire::ItemType::Action2Item);
    const auto errors = Log().Messages(engine::LogType::Error);
    // One error per refused entry: four from the inventory and five from the shop.
    ASSERT_EQ(errors.size(), 9u);
    // The errors count positions in the settings, not in the kept table. An entry without a
    // readable id is named by its position alone.
    for (const char* named : {"inventoryItems[1] \"heart\"", "inventoryItems[2]:", "inventoryItems[3]:",
                              "inventoryItems[4] \"gem\"", "shopItems[1] \"bad_type\"",
                              "shopItems[2] \"bad_product\"", "shopItems[3] \"bad_rewards\"",
                              "shopItems[4] \"bad_reward\"", "shopItems[5] \"bad_price\""})
        EXPECT_TRUE(Log().ContainsSubstring(std::string("TillboxContext: skipped ") + named)) << named;

    // A table of the wrong kind counts as empty and does not stop the context from being built.
    TillboxContext notTables(Json::parse(R"({"inventoryItems": {}, "shopItems": "x"})"));
    EXPECT_TRUE(notTables.inventoryItems.empty());
    EXPECT_TRUE(notTables.shopItems.empty());
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "TillboxContext: \"shopItems\" is not an array; the table is empty"));
}

TEST_F(TillboxContextTest, LookupsAnswerTheFirstEntryInTableOrder) {
    // Repeated ids and a shared product id are all kept; nothing is merged or refused, so table
    // order decides which entry a lookup gives.
    TillboxContext context(Json::parse(R"({
      "inventoryItems": [{"id": "coin", "count": 1}, {"id": "coin", "count": 2}],
      "shopItems": [
        {"id": "a", "productId": "com.floe.pack", "name": "first"},
        {"id": "b", "productId": "com.floe.pack", "name": "second"},
        {"id": "a", "productId": "other", "name": "third"}
      ]
    })"));
    // Entries "a" and "b" share this product id, so a purchase looked up by it always leads to
    // "a".
    EXPECT_EQ(context.GetShopItemByPriceID("com.floe.pack")->name, "first");
    EXPECT_EQ(context.GetShopItemByID("a")->name, "first");
    EXPECT_EQ(context.GetShopItemByID("b")->name, "second");
    EXPECT_EQ(context.GetInventoryItemByID("coin")->count, 1);
    EXPECT_EQ(context.GetShopItemByID("A"), nullptr) << "ids compare exactly";
    EXPECT_EQ(context.GetShopItemByPriceID("missing"), nullptr);
    EXPECT_EQ(context.GetInventoryItemByID("heart"), nullptr);
}

TEST_F(TillboxContextTest, SellableUnlessDisabledInfiniteOrAnOwnedNonConsumable) {
    Wallet::Gain("starter_pkg", 1);
    Wallet::Gain("booster_line", 4);  // 7
    // A count of -1 makes the item unlimited, so from here on hearts are infinite in the wallet.
    Wallet::Gain(ShopItem{.id = "x", .rewards = {{"heart", -1}}}, "quest");
    struct Case {
        const char* name;
        ShopItem item;
        bool sellable;
    };
    // Selling looks at the first reward: infinite hearts block an entry when they come first but
    // not behind coins. Holding 7 of a consumable blocks nothing, while one owned marker does. An
    // entry with no rewards, or with a first reward the wallet does not know, can be sold as long
    // as it is enabled.
    const std::vector<Case> cases = {
        {"owned non-consumable marker", Entry({{"starter_pkg", 1}, {"coin", 100}}), false},
        {"non-consumable not owned", Entry({{"continue1_pkg", 1}}), true},
        {"consumable held 7", Entry({{"booster_line", 3}}), true},
        {"infinite first reward", Entry({{"heart", 5}}), false},
        {"infinite only after the first", Entry({{"coin", 5}, {"heart", 5}}), true},
        {"disabled", Entry({{"coin", 5}}, false), false},
        {"disabled without rewards", Entry({}, false), false},
        {"no rewards", Entry({}), true},
        {"first reward not in the wallet", Entry({{"ruby", 1}}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.item.IsSellable(), c.sellable) << c.name;
}

TEST_F(TillboxContextTest, ServerPriceStandsInForThePriceOnceTheStoreAnswered) {
    // A reference into the installed context's table, so the price set below changes the shared
    // entry and not a copy.
    ShopItem& item = *Context().GetShopItemByID("coin_pack_1");
    EXPECT_EQ(item.GetServerPrice(), "0.99");
    EXPECT_EQ(item.GetPrice(), "0.99");
    // The literal is split because the 1 after the last escape is itself a hex digit and would be
    // read as part of it.
    item.SetServerPrice("KRW \xE2\x82\xA9" "1,200");
    EXPECT_EQ(item.GetServerPrice(), "KRW \xE2\x82\xA9" "1,200");
    // The store's text is kept beside the catalogue price and does not overwrite it, so code that
    // needs the plain number can still get it.
    EXPECT_EQ(item.GetPrice(), "0.99");
    EXPECT_EQ(item.GetPriceID(), "coin_pack_1");
}

TEST_F(TillboxContextTest, ActionAddressesSplitIntoButtonTargetAndMessage) {
    struct Case {
        const char* productId;
        const char* button;
        const char* target;
        const char* method;
        size_t errors;
    };
    const std::vector<Case> cases = {
        {"Play@Director.OnPlay", "Play", "Director", "OnPlay", 0},
        {"Play@Director", "Play", "", "", 2},
        {"PlayDirector.OnPlay", "", "", "OnPlay", 2},
        {"a@b.c.d", "a", "", "", 2},
        {"a@b@c.d", "", "", "d", 2},
        {"", "", "", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productId);
        // Each row counts its own errors, so those of the row before have to go.
        Log().Clear();
        ShopItem item{.id = "quest", .type = Larkspire::ItemType::Action2Item, .productId = c.productId};
        EXPECT_EQ(item.GetBuyButtonName(), c.button);
        EXPECT_EQ(item.GetActionTarget(), c.target);
        EXPECT_EQ(item.GetActionMethod(), c.method);
        EXPECT_EQ(Log().Count(engine::LogType::Error), c.errors);
        if (c.errors > 0) {
            EXPECT_TRUE(Log().ContainsSubstring("Action ShopItem \"quest\" PriceID is mal formrmed \n"));
        }
        EXPECT_TRUE(item.IsActionPrice());
        EXPECT_EQ(item.GetPriceType(), Larkspire::PriceType::Action);
    }
    // A cash entry's product id is not taken apart: "a.b.c" has no @, yet all three parts answer
    // "buy".
    const ShopItem cash{.id = "pack", .productId = "a.b.c"};
    EXPECT_EQ(cash.GetBuyButtonName(), "buy");
    EXPECT_EQ(cash.GetActionTarget(), "buy");
    EXPECT_EQ(cash.GetActionMethod(), "buy");
    EXPECT_EQ(cash.GetPriceType(), Larkspire::PriceType::Cash);
    EXPECT_TRUE(cash.IsTangibleItem());
}

TEST_F(TillboxContextTest, InfiniteEntriesReadTheirFirstReward) {
    EXPECT_TRUE(Entry({{"heart", -1}, {"coin", 5}}).IsInfinite());
    // The largest int counts as unlimited just as -1 does.
    EXPECT_TRUE(Entry({{"heart", 2147483647}}).IsInfinite());
    EXPECT_FALSE(Entry({{"coin", 5}, {"heart", -1}}).IsInfinite());
    Log().Clear();
    // With no first reward to read, the answer is false and an error is logged.
    EXPECT_FALSE(Entry({}).IsInfinite());
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "ShopItem \"entry\" rewards is not set"));
}

TEST_F(TillboxContextTest, PauseSavesTheWalletResumeDoesNot) {
    Wallet::Gain("coin", 1);
    // False means the game resumes. The coin just gained stays in memory only, so the key must
    // still be absent.
    Context().OnApplicationPause(false);
    EXPECT_FALSE(engine::Preferences::HasKey("wallet_inventory"));
    Context().OnApplicationPause(true);
    // 500 to start with plus 1. Only the head of the text is compared, so the coin has to be saved
    // first while the other items are left open.
    EXPECT_TRUE(engine::Preferences::GetString("wallet_inventory").starts_with(R"(["coin",501,)"));
    Wallet::Gain("coin", 1);
    // Quitting saves as well, without a pause before it: 501 + 1 = 502.
    Context().OnApplicationQuit();
    EXPECT_TRUE(engine::Preferences::GetString("wallet_inventory").starts_with(R"(["coin",502,)"));
}

TEST_F(TillboxContextTest, TheHoldersContextTakesOverAndReloadsTheSavedWallet) {
    TillboxContext* first = TillboxContext::Instance();
    // Gained but not saved by the test, so the count can reach the next context only if the
    // handover saves it.
    Wallet::Gain("coin", 40);
    // Makes the module's holder with a store context of its own, which takes over as the instance
    // and brings its own wallet.
    Larkspire::Module::Init();
    TillboxContext* holders = Larkspire::Context::Tillbox();
    ASSERT_NE(holders, nullptr);
    EXPECT_NE(holders, first);
    EXPECT_EQ(Larkspire::Module::Holder()->GetComponent<TillboxContext>(), holders);
    // The static Wallet calls act on the current wallet, so it has to move along with the context
    // or gains would go to the old one.
    EXPECT_EQ(Wallet::current(), holders->wallet());
    EXPECT_EQ(Wallet::GetItemCount("coin"), 540) << "the old wallet was saved before the new one loaded";
    // Destroys the holder together with its context. The instance becomes null and does not fall
    // back to the first context, so holders may not be used past this line.
    Larkspire::Module::Reset();
    EXPECT_EQ(TillboxContext::Instance(), nullptr) << "a destroyed context is no longer the instance";
}

}  // namespace
