// The store bridge over a recording store: initialisation, purchase refusals in order, restores
// of non-consumables, the catalogue's localised prices and the store's pages.
#include "metagame/IAPHelper.h"

#include <gtest/gtest.h>

#include "metagame/StoreFixture.h"
#include "platform/NativeInterface.h"
#include "platform/PlatformContext.h"

namespace {

using Larkspire::Store::IAPHelper;
using Outcome = sdk::RecordingStore::Outcome;

class IAPHelperTest : public support::StoreTest {
  protected:
    // Looks the instance up on each call rather than holding it, so a test can call
    // IAPHelper::Reset and carry on through Bridge().
    IAPHelper& Bridge() { return *IAPHelper::Instance(); }
};

// A call made while initialisation is in flight is refused at once and leaves the first caller's
// callback in place, to be answered frames later. After success a further call is answered on the
// spot without another trip to the store. The result strings are compared exactly, so their
// spelling is part of the contract.
TEST_F(IAPHelperTest, InitTwiceInFlightAndAfterSuccess) {
    std::vector<std::string> first, second, third;
    Bridge().InitIAP([&](const std::string& r) { first.push_back(r); });
    Bridge().InitIAP([&](const std::string& r) { second.push_back(r); });
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"AlreadyOnProccess"}));
    // Until the store has answered, the price is the catalogue's bare number. Afterwards it is the
    // store's localised text with its currency, as the coin pack shows below.
    EXPECT_EQ(Larkspire::Context::Tillbox()->GetShopItemByID("starter")->GetServerPrice(), "4.99");
    Frames(2);
    EXPECT_EQ(first, (std::vector<std::string>{"success"}));
    EXPECT_EQ(second.size(), 1u);
    Bridge().InitIAP([&](const std::string& r) { third.push_back(r); });
    EXPECT_EQ(third, (std::vector<std::string>{"success"}));
    ASSERT_EQ(store->calls.size(), 2u);  // one initialisation and the restore a Google build runs
    EXPECT_EQ(store->calls[0], "Initialize GooglePlay 5");
    // The product goes to the store under its own store id, which differs from the shop id
    // "starter" used by the rest of the game.
    EXPECT_EQ(store->definitions[1].storeSpecificId, "floe.starter");
    EXPECT_EQ(store->definitions[1].type, sdk::ProductType::NonConsumable);
    EXPECT_EQ(Larkspire::Context::Tillbox()->GetShopItemByID("coin_pack_1")->GetServerPrice(), "USD $0.99");

    // A failed initialisation lets a later one start over.
    IAPHelper::Reset();
    // The failure stays set, so both attempts fail. The second getting "AppNotKnown" rather than
    // "AlreadyOnProccess" shows that a failure ends the in-flight state.
    store->initFailure = "AppNotKnown";
    std::vector<std::string> failed;
    Bridge().InitIAP([&](const std::string& r) { failed.push_back(r); });
    Frames(2);
    Bridge().InitIAP([&](const std::string& r) { failed.push_back(r); });
    Frames(2);
    EXPECT_EQ(failed, (std::vector<std::string>{"AppNotKnown", "AppNotKnown"}));
    EXPECT_FALSE(Bridge().IsInitialized());
}

// The id is checked before the initialised state, so an empty or unknown id gets "InvalidId" even
// with the store down. Once it is up, a product the store does not know, one it cannot sell and a
// purchase already running each have their own answer. A refusal leaves the transaction part after
// the bar empty.
TEST_F(IAPHelperTest, PurchaseRefusalsInOrder) {
    std::vector<std::string> answers;
    auto buy = [&](const std::string& id) {
        Bridge().Purchase(id, [&](const std::string& r, const std::string& t) { answers.push_back(r + "|" + t); });
    };
    buy("");
    buy("nothing");
    buy("coin_pack_1");
    EXPECT_EQ(answers, (std::vector<std::string>{"InvalidId|", "InvalidId|", "Uninitialized|"}));
    Bridge().Purchase("coin_pack_1", nullptr);  // asserted, not answered, not started

    // Set before Prepare, so that the store already has these product states when it comes up.
    store->productScripts["off"].known = false;
    store->productScripts["noads"].available = false;
    Prepare();
    answers.clear();
    buy("off");
    buy("noads");
    // An outcome of Never keeps this purchase open, which is what the purchase of "starter" then
    // runs into.
    store->Script("coin_pack_1", {{Outcome::Never}});
    buy("coin_pack_1");
    buy("starter");
    EXPECT_EQ(answers, (std::vector<std::string>{"NullProduct|", "UnavailableProduct|", "AlreadyOnProccess|"}));
    EXPECT_EQ(Bridge().PendingPurchaseId(), "coin_pack_1");
    // A single entry shows that neither the call without a callback nor the one before
    // initialisation reached the store.
    EXPECT_EQ(std::count(store->calls.begin(), store->calls.end(), "InitiatePurchase coin_pack_1"), 1);
}

TEST_F(IAPHelperTest, FailureAnswersCarryTheReasonAndClearThePurchase) {
    Prepare();
    // The outcomes are used up in order, one for each purchase. The store's failure reason reaches
    // the caller unchanged, and the second purchase can start because the failure cleared the
    // pending id.
    store->Script("coin_pack_1", {{Outcome::Fail, "PaymentDeclined"}, {Outcome::Success}});
    std::vector<std::string> answers;
    auto buy = [&] {
        Bridge().Purchase("coin_pack_1",
                          [&](const std::string& r, const std::string& t) { answers.push_back(r + "|" + t); });
        Frames(2);
    };
    buy();
    buy();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "PaymentDeclined|");
    EXPECT_EQ(answers[1], "success|" + store->completed.at(0));
    EXPECT_EQ(Bridge().PendingPurchaseId(), "");
}

TEST_F(IAPHelperTest, RestoreGrantsAnUnownedNonConsumableOnly) {
    store->productScripts["starter"].hasReceipt = true;
    store->productScripts["noads"].hasReceipt = true;
    store->productScripts["coin_pack_1"].hasReceipt = true;  // a consumable's receipt is not restored
    // Gives the player what the "noads" product grants, so its receipt meets something already
    // owned.
    Larkspire::Wallet::Gain("adsfree", 1, std::string("test"), 0);
    Prepare();  // a Google build restores after every initialisation
    EXPECT_EQ(Count("starter_pkg"), 1);
    EXPECT_EQ(Count("coin"), 1500);
    EXPECT_EQ(Count("adsfree"), 1) << "owned already: listed, not granted again";

    std::vector<std::string> ids;
    std::string result;
    // The list names the restored products whether or not they were granted now. "starter" came in
    // with the restore during Prepare, so this second one lists it again and its count stays at 1.
    Bridge().RestoreAllPurchases([&](const std::string& r, const std::vector<std::string>& got) {
        result = r;
        ids = got;
    });
    Frames(2);
    EXPECT_EQ(result, "success");
    EXPECT_EQ(ids, (std::vector<std::string>{"starter", "noads"}));
    EXPECT_EQ(Count("starter_pkg"), 1);

    // A failed restore has to hand over an empty list. `ids` still holds the two names from the
    // call before, so the check would catch a callback that never ran.
    store->restoreSucceeds = false;
    Bridge().RestoreAllPurchases([&](const std::string& r, const std::vector<std::string>& got) {
        result = r;
        ids = got;
    });
    Frames(2);
    EXPECT_EQ(result, "FailRestoreTransactions");
    EXPECT_TRUE(ids.empty());

    // The facade's inventory update follows the same rule by price id.
    Larkspire::Wallet::Use("starter_pkg", 1, std::string("test"), 0);
    // The starter pack was just used up, so it counts as unowned and is granted again, while
    // "adsfree" stays at 1. The list is given in store ids, not shop ids.
    Larkspire::Store::Tillbox::UpdateInventory({"floe.starter", "floe.noads", "floe.coins1", "none"});
    EXPECT_EQ(Count("starter_pkg"), 1);
    EXPECT_EQ(Count("adsfree"), 1);
}

TEST_F(IAPHelperTest, StorePagesPerStoreType) {
    struct Case {
        PlatformContext::StoreType type;
        std::optional<std::string> param;
        bool review;
        const char* open;    // the logged link, "" for none
        // Null skips the search check for the row, an empty text expects no link at all, and any
        // other text is the link itself.
        const char* search;  // for the keyword "floe"
    };
    const std::string bundle = Larkspire::NativeInterface::GetBundleIdentifier();
    const std::vector<Case> cases = {
        {PlatformContext::StoreType::GoogleStore, std::nullopt, true, "", "market://search?c=apps&q=floe"},
        {PlatformContext::StoreType::GoogleStore, "com.other", false, "market://details?id=com.other", nullptr},
        {PlatformContext::StoreType::AppleStore, "123", false, "http://itunes.apple.com/app/id123?mt=8",
         "itms-apps://itunes.apple.com/WebObjects/MZSearch.woa/wa/search?media=software&submit=media&term=floe"},
        {PlatformContext::StoreType::AppleStore, "123", true,
         "https://itunes.apple.com/app/id123?mt=8&action=write-review", nullptr},
        {PlatformContext::StoreType::AmazonStore, "123", false, "", ""},
    };
    auto object = engine::GameObject::Create("Context");
    auto* context = object->AddComponent<PlatformContext>();
    // One context component serves the whole table. Changing its storeType for each row is enough
    // to switch the kind of links the bridge builds.
    for (const Case& c : cases) {
        context->storeType = c.type;
        Log().Clear();
        Bridge().OpenStore(c.param, c.review);
        // An empty link in the table has two meanings. For the Google store it stands for this
        // game's own page, whose bundle id is known just at run time; for another store it means
        // that no page opens.
        const std::string open = c.open[0] ? c.open : (c.type == PlatformContext::StoreType::GoogleStore
                                                           ? "market://details?id=" + bundle
                                                           : "");
        // Opened, or refused by name where the device opens no such link.
        auto handed = [&](const std::string& url) {
            return Log().Contains("OpenURL: " + url) || Log().ContainsSubstring("cannot open " + url);
        };
        if (open.empty())
            EXPECT_FALSE(Log().ContainsSubstring("OpenURL: ") || Log().ContainsSubstring("cannot open "))
                << static_cast<int>(c.type);
        else
            EXPECT_TRUE(handed(open)) << open;
        if (!c.search) continue;
        // Cleared again, so a link logged by OpenStore cannot satisfy or spoil the search check.
        Log().Clear();
        Bridge().SearchStore("floe");
        if (c.search[0])
            EXPECT_TRUE(handed(c.search)) << c.search;
        else
            EXPECT_FALSE(Log().ContainsSubstring("OpenURL: ") || Log().ContainsSubstring("cannot open "));
    }
    // The mark waits for the trip out and back only when a page was handed to the device.
    context->storeType = PlatformContext::StoreType::AppleStore;
    Larkspire::Store::Tillbox::OpenStore(std::string("123"), true);
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), Larkspire::Store::Tillbox::kRecoverPoint);
    // Released by hand, so that the empty recover point checked below shows that the Amazon call
    // set none, rather than depending on what was left from the Apple one.
    Larkspire::Platform::ReleaseRecoverPoint(Larkspire::Store::Tillbox::kRecoverPoint);
    context->storeType = PlatformContext::StoreType::AmazonStore;
    Larkspire::Store::Tillbox::OpenStore(std::nullopt, true);
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), "");
}

}  // namespace
