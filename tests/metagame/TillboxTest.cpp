// The purchase flow from ItemManager::BuyItem down to the store: every outcome answered once,
// unlocked, granted only on success and once per transaction; revenue in cents; the payer flag.
#include "metagame/Tillbox.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/Preferences.h"
#include "metagame/StoreFixture.h"
#include "metagame/StoreService.h"
#include "platform/NativeInterface.h"
#include "platform/Profile.h"
#include "sdk/attribution/Attribution.h"
#include "services/AdManager.h"

namespace {

using Larkspire::Store::Tillbox;
using sdk::RecordingStore;
using Outcome = sdk::RecordingStore::Outcome;

// Adds no members of its own. Prepare, Buy, the recording services and the bought list that the
// tests work with come from support::StoreTest.
class TillboxTest : public support::StoreTest {};

// One row of the outcome table: setup arranges the services, one Buy follows, and the remaining
// fields are what must be seen afterwards.
struct OutcomeCase {
    const char* name;
    const char* id;
    std::function<void(TillboxTest&)> setup;
    // A list, because one request may answer more than once: buying before preparing hears false
    // at once and true when the purchase later succeeds. A deferred purchase adds no answer of its
    // own, so that row expects a single true.
    std::vector<bool> answers;  // what BuyItem's caller hears, in order
    int coins;                  // coins after (500 at start)
    int purchaseCount;          // "PURCHASE_COUNT_KEY"
    bool errorPopup;
    bool rich;
    // True even for an unknown or unavailable product, since the try is logged before that is
    // found out. An offline request or an entry refused by the catalogue checks leaves it false.
    bool tried;  // a "purchase" try event went to analytics
};

TEST_F(TillboxTest, PurchaseOutcomes) {
    const std::vector<OutcomeCase> cases = {
        {"success", "coin_pack_1", [](TillboxTest& t) { t.Prepare(); }, {true}, 1500, 1, false, true, true},
        {"cancel", "coin_pack_1",
         [](TillboxTest& t) {
             t.Prepare();
             t.store->Script("coin_pack_1", {{Outcome::Cancel}});
         },
         {false}, 500, 0, false, false, true},
        {"a reason", "coin_pack_1",
         [](TillboxTest& t) {
             t.Prepare();
             t.store->Script("coin_pack_1", {{Outcome::Fail, "PaymentDeclined"}});
         },
         {false}, 500, 0, false, false, true},
        {"offline", "coin_pack_1",
         [](TillboxTest& t) {
             t.Prepare();
             t.network->reachable = false;
         },
         {false}, 500, 0, true, false, false},
        {"missing entry", "nothing", [](TillboxTest& t) { t.Prepare(); }, {false}, 500, 0, false, false, false},
        {"non-sellable", "starter",
         [](TillboxTest& t) {
             t.Prepare();
             // Owning the marker that starter grants is what makes the entry non-sellable.
             Larkspire::Wallet::Gain("starter_pkg", 1, std::string("test"), 0);
         },
         {false}, 500, 0, false, false, false},
        {"disabled", "off", [](TillboxTest& t) { t.Prepare(); }, {false}, 500, 0, false, false, false},
        {"action entry", "free_hearts", [](TillboxTest& t) { t.Prepare(); }, {false}, 500, 0, false, false, false},
        {"no product", "coin_pack_1",
         [](TillboxTest& t) {
             // Set before Prepare, unlike the purchase scripts, so that the product is already
             // unknown while the store is being prepared.
             t.store->productScripts["coin_pack_1"].known = false;
             t.Prepare();
         },
         {false}, 500, 0, false, false, true},
        {"unavailable", "coin_pack_1",
         [](TillboxTest& t) {
             t.store->productScripts["coin_pack_1"].available = false;
             t.Prepare();
         },
         {false}, 500, 0, false, false, true},
        {"deferred then success", "coin_pack_1",
         [](TillboxTest& t) {
             t.Prepare();
             // Two outcomes for one purchase: the deferral must leave the request waiting, and the
             // success that follows is the one answered and granted.
             t.store->Script("coin_pack_1", {{Outcome::Deferred}, {Outcome::Success}});
         },
         {true}, 1500, 1, false, true, true},
        {"uninitialized then success", "coin_pack_1", [](TillboxTest&) {}, {false, true}, 1500, 1, false, true, true},
        {"uninitialized then failure", "coin_pack_1",
         [](TillboxTest& t) { t.store->initFailure = "PurchasingUnavailable"; },
         {false}, 500, 0, false, false, true},
    };
    // All rows run inside one test, so the state that the fixture would normally renew has to be
    // reset by hand before each setup.
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWalletAndStore();
        Tillbox::Reset();
        Larkspire::Store::IAPHelper::Reset();
        // Drops the purchase count and payer flag stored by the previous row. Otherwise the second
        // successful row would read a count of 2 instead of 1.
        engine::Preferences::Install(nullptr);
        UseCatalogue(support::kStoreCatalogue);
        // A new store forgets earlier scripts and transactions. It must be in place before setup
        // runs, because the setups script it through this member.
        store = std::make_shared<RecordingStore>();
        sdk::PurchasingService::Install(store);
        network->reachable = true;
        bought.clear();
        Log().Clear();
        c.setup(*this);
        // Cleared after setup, so that the try event looked for below can come only from the Buy.
        analyticsService->Clear();
        Buy(c.id, 8);
        EXPECT_EQ(bought, c.answers);
        EXPECT_FALSE(OrvModule::SceneDirector::Scene::IsLocked) << "unlocked";
        EXPECT_EQ(Count("coin"), c.coins);
        EXPECT_EQ(engine::Preferences::GetInt("PURCHASE_COUNT_KEY", 0), c.purchaseCount);
        EXPECT_EQ(Log().Contains("POPUP NOT EXIST: ErrorPopup"), c.errorPopup);
        // Reads the stored text instead of calling IsRich, which can write the flag itself when a
        // non-consumable is owned, as in the non-sellable row.
        EXPECT_EQ(engine::Preferences::GetString(Tillbox::IsRichKey(), "") == "yes", c.rich);
        bool tried = false;
        // rfind with position 0 matches only at the start of the text, so this accepts events
        // whose first parameter is the try.
        for (const std::string& event : AnalyticsEvents("purchase"))
            if (event.rfind("[\"purchase\",[\"try\"", 0) == 0) tried = true;
        EXPECT_EQ(tried, c.tried);
        EXPECT_NE(Larkspire::Platform::RecoverPoint(), Tillbox::kRecoverPoint) << "mark released";
        // Holds for failures too: no transaction may stay unconfirmed with the store.
        EXPECT_TRUE(store->pending.empty());
    }
}

TEST_F(TillboxTest, SuccessSavesGrantCountAndPayerAndLogsTheBuy) {
    auto adsObject = engine::GameObject::Create("AdManager");
    AdManager* ads = adsObject->AddComponent<AdManager>();
    auto attribution = std::make_shared<sdk::RecordingAttribution>();
    sdk::Attribution::Install(attribution);
    Prepare();
    ASSERT_EQ(prepared, (std::vector<std::string>{"success"}));
    Buy("starter");
    ASSERT_EQ(bought, (std::vector<bool>{true}));
    EXPECT_EQ(Count("coin"), 1500);
    EXPECT_EQ(Count("starter_pkg"), 1);
    EXPECT_TRUE(Tillbox::IsRich());
    EXPECT_EQ(Larkspire::Platform::TotalPurchaseCount(), 1);
    ASSERT_EQ(store->completed.size(), 1u);
    // The transaction confirmed to the store is also the one remembered as granted, which keeps a
    // repeated report from paying twice.
    EXPECT_TRUE(Tillbox::IsGranted(store->completed[0]));
    // The engine's transaction report: product, localised price, currency, transaction.
    EXPECT_EQ(analyticsService->Calls("transaction"),
              (std::vector<sdk::RecordingAnalytics::Call>{
                  {"transaction", "starter", "", {{"price", "0.99"}, {"currency", "USD"}, {"transactionId", store->completed[0]}}}}));
    // The "Buy" event carries the new count; interstitials pause for 50 s.
    EXPECT_GE(ads->TimeOfEndSkip(), 50);
    const auto events = attribution->Events();
    // Removed before the ASSERTs below, because a failing ASSERT leaves the test at once and the
    // recorder would stay installed for later tests.
    sdk::Attribution::Install(nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "af_purchase");
    ASSERT_GE(events[0].values.size(), 3u);
    EXPECT_EQ(events[0].values[0], (std::pair<std::string, std::string>{"orderID", store->completed[0]}));
    // Attribution names the store's product, floe.starter, while the analytics transaction above
    // carries the catalogue id, starter.
    EXPECT_EQ(events[0].values[1], (std::pair<std::string, std::string>{"item", "floe.starter"}));
    EXPECT_EQ(events[0].values[2], (std::pair<std::string, std::string>{"af_currency", "USD"}));
    // A second buy of the owned non-consumable is refused before the store hears of it.
    const size_t storeCalls = store->calls.size();
    Buy("starter");
    EXPECT_EQ(bought, (std::vector<bool>{true, false}));
    EXPECT_EQ(store->calls.size(), storeCalls);
}

TEST_F(TillboxTest, RevenueInCents) {
    struct Case {
        const char* id;
        long long cents;
        int amount;
        float ltv;
    };
    EXPECT_EQ(Tillbox::PriceCents("4.99"), 499);
    EXPECT_EQ(Tillbox::PriceCents("0.99"), 99);
    EXPECT_EQ(Tillbox::PriceCents("0.5"), 50);
    for (const Case& c : {Case{"starter", 499, 5, 4.99f}, Case{"coin_pack_1", 99, 1, 0.99f}, Case{"noads", 50, 1, 0.5f}}) {
        SCOPED_TRACE(c.id);
        // Both totals accumulate over purchases. Without zeroing, the 0.99 row would also contain
        // the 4.99 of the row before it.
        Larkspire::Platform::TotalPurchaseAmount(0);
        Larkspire::Platform::LTV(0);
        Tillbox::Reset();
        Larkspire::Store::IAPHelper::Reset();
        Prepare();
        gameAnalyticsService->Clear();
        Buy(c.id);
        EXPECT_EQ(gameAnalyticsService->Events(),
                  std::vector<std::string>{"business USD " + std::to_string(c.cents) + " " + c.id + " " + c.id + " iap"});
        EXPECT_EQ(Larkspire::Platform::TotalPurchaseAmount(), c.amount);
        EXPECT_FLOAT_EQ(Larkspire::Platform::LTV(), c.ltv);
    }
}

TEST_F(TillboxTest, OnePurchaseAtATimeAndAnotherProductsReportIsARecovery) {
    Prepare();
    // The store never answers this purchase, which keeps the request open for the rest of the
    // test.
    store->Script("starter", {{Outcome::Never}});
    std::vector<std::string> answers;
    // AskForBuy takes store product ids such as floe.starter, whereas Script and ReportPurchase on
    // the recording store take catalogue ids.
    Tillbox::AskForBuy("floe.starter", false, [&](const std::string& r, const std::string&) { answers.push_back(r); });
    Frames(2);
    Tillbox::AskForBuy("floe.coins1", true, [&](const std::string& r, const std::string&) { answers.push_back(r); });
    // No frame has run since the second request, so the refusal is given within the call itself.
    EXPECT_EQ(answers, (std::vector<std::string>{"AlreadyOnProccess"}));
    // The store reports coins bought, not the starter waiting: granted with "recovery", confirmed.
    store->ReportPurchase("coin_pack_1", "T-other");
    Frames(2);
    EXPECT_EQ(answers.size(), 1u) << "the starter's request still waits";
    EXPECT_EQ(Count("coin"), 1500);
    EXPECT_EQ(Count("starter_pkg"), 0);
    EXPECT_EQ(store->completed, (std::vector<std::string>{"T-other"}));
    EXPECT_TRUE(Tillbox::IsRich());
    // Reported again (a restart before the store heard): completed without a second grant.
    store->ReportPurchase("coin_pack_1", "T-other");
    Frames(2);
    EXPECT_EQ(Count("coin"), 1500);
    EXPECT_EQ(store->completed.size(), 2u);
}

// Seventy grants, T0 to T69, leave room for the last 64, so T0 to T5 are forgotten and T6 is the
// oldest one kept.
TEST_F(TillboxTest, GrantedTransactionsKeepTheLast64) {
    Prepare();
    Larkspire::ShopItem item = *Larkspire::Context::Tillbox()->GetShopItemByID("coin_pack_1");
    for (int i = 0; i < 70; ++i) EXPECT_TRUE(Tillbox::Grant(item, "T" + std::to_string(i), "iap"));
    EXPECT_EQ(Count("coin"), 500 + 70 * 1000);
    EXPECT_FALSE(Tillbox::IsGranted("T5"));
    EXPECT_TRUE(Tillbox::IsGranted("T6"));
    EXPECT_TRUE(Tillbox::IsGranted("T69"));
    // True here means that the transaction counts as granted, not that something was added: the
    // coins stay at 70500.
    EXPECT_TRUE(Tillbox::Grant(item, "T69", "iap"));
    EXPECT_EQ(Count("coin"), 500 + 70 * 1000);
}

TEST_F(TillboxTest, IsRichFromTheStoredFlagAnOwnedNonConsumableOrTheProfile) {
    EXPECT_EQ(Tillbox::IsRichKey(), Larkspire::NativeInterface::GetBundleIdentifier() + ".isRich");
    EXPECT_FALSE(Tillbox::IsRich());
    engine::Preferences::SetString(Tillbox::IsRichKey(), "yes");
    // The answer was cached by the call above, so a flag written later is not seen until Reset
    // drops the cache.
    EXPECT_FALSE(Tillbox::IsRich()) << "read once";
    Tillbox::Reset();
    EXPECT_TRUE(Tillbox::IsRich());

    engine::Preferences::DeleteKey(Tillbox::IsRichKey());
    Tillbox::Reset();
    Larkspire::Wallet::Gain("adsfree", 1, std::string("test"), 0);
    EXPECT_TRUE(Tillbox::IsRich());
    // Finding the owned non-consumable also stores the flag, so the payer status no longer depends
    // on the wallet.
    EXPECT_EQ(engine::Preferences::GetString(Tillbox::IsRichKey(), ""), "yes");
}

TEST_F(TillboxTest, RestoreReleasesTheMarkAndIsRepeatedAfterPreparing) {
    std::vector<std::string> answers;
    // Called without Prepare: the caller first hears Uninitialized, then gets a second answer when
    // the restore is repeated after preparation, with no further call from the test.
    Tillbox::RestoreAllPurchases([&](const std::string& r, const std::vector<std::string>&) { answers.push_back(r); });
    Frames(6);
    EXPECT_EQ(answers, (std::vector<std::string>{"Uninitialized", "success"}));
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), "");
    network->reachable = false;
    Tillbox::RestoreAllPurchases([&](const std::string& r, const std::vector<std::string>&) { answers.push_back(r); });
    // Checked without running a frame: an unreachable network is answered inside the call.
    EXPECT_EQ(answers.back(), "NetworkNotReachable");
}

}  // namespace
