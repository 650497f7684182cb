// The desktop's purchasing service: the sheet, the ledger written before each report, pending
// purchases reported again at every start, receipts for non-consumables, an unreadable ledger kept.
#include "sdk/store/SimulatedStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Files.h"
#include "sdk/store/StoreSheet.h"
#include "support/Services.h"

namespace {

using sdk::PurchaseProcessingResult;
using sdk::SimulatedStore;

// Writes down each callback as a text, so that a test can compare the whole sequence at once. It
// also keeps the controller it is given, through which the tests then buy and confirm.
struct Listener : sdk::StoreListener {
    void OnInitialized(sdk::StoreController* c, sdk::StoreExtensions* e) override {
        controller = c;
        extensions = e;
        calls.push_back("OnInitialized");
    }
    void OnInitializeFailed(const std::string& reason) override { calls.push_back("OnInitializeFailed " + reason); }
    PurchaseProcessingResult ProcessPurchase(const sdk::PurchaseEventArgs* e) override {
        calls.push_back("ProcessPurchase " + e->purchasedProduct.definition.id);
        transactions.push_back(e->transactionID);
        // Runs before the answer is returned, so a test can look at the ledger while the purchase
        // is still being reported.
        if (onReport) onReport();
        return answer;
    }
    void OnPurchaseFailed(const sdk::Product* p, const std::string& reason) override {
        // The product may be null, which is written as "null".
        calls.push_back("OnPurchaseFailed " + (p ? p->definition.id : "null") + " " + reason);
    }
    sdk::StoreController* controller = nullptr;
    sdk::StoreExtensions* extensions = nullptr;
    std::vector<std::string> calls, transactions;
    // Complete closes a purchase at once; Pending keeps it in the ledger until it is confirmed.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    // Optional; when empty, nothing extra happens during a report.
    std::function<void()> onReport;
};

class SimulatedStoreTest : public support::ServicesTest {
  protected:
    // The sheet is tapped through real input, so the tests need a camera, a render system and a
    // fixed screen size.
    SimulatedStoreTest() {
        engine::Screen::SetResolution(720, 1280);
        auto cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        Engine().System<engine::RenderSystem>();
    }
    ~SimulatedStoreTest() override {
        // Current is reached statically and not through the fixture, so a sheet still open after a
        // failed test is dismissed here and does not reach the next one.
        if (sdk::StoreSheet* sheet = sdk::StoreSheet::Current()) sheet->Press(false);
        engine::Screen::SetResolution(1080, 1920);
    }
    std::shared_ptr<SimulatedStore> Start(std::shared_ptr<Listener> l) {
        // Looks up each product by its own id, not its store id: "noads" becomes "Pack noads". The
        // bare price 4.99 is shown as $4.99 unless the settings say otherwise.
        auto store = std::make_shared<SimulatedStore>([](const std::string& id) {
            return std::optional<SimulatedStore::CatalogEntry>(SimulatedStore::CatalogEntry{"Pack " + id, "4.99"});
        });
        store->Initialize(l, {{"coins", sdk::ProductType::Consumable, "floe.coins"},
                              {"noads", sdk::ProductType::NonConsumable, "floe.noads"}},
                          "GooglePlay");
        // Initialisation is reported from a later frame, so the listener is ready to use only
        // after these have run.
        Frames(2);
        return store;
    }
    void Tap(const std::string& path) {
        engine::GameObject* target = engine::InputScript::FindPath(path);
        // A fatal check returns from Tap alone. The calling test goes on, and its next check shows
        // the missing tap.
        ASSERT_NE(target, nullptr) << path;
        // Press and release fall in different frames, as a real tap would; the frames after the
        // release let the store handle the answer.
        engine::Input::PressOn(*target);
        Frames(1);
        engine::Input::ReleaseOn(*target);
        Frames(2);
    }
    std::filesystem::path Ledger() { return engine::DataFolder::Path() / "store.json"; }
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(SimulatedStoreTest, BuyRecordsTheChargeBeforeReportingAndCompletesOnTheAnswer) {
    auto store = Start(listener);
    ASSERT_EQ(listener->calls, (std::vector<std::string>{"OnInitialized"}));
    const sdk::Product* coins = listener->controller->WithID("coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->metadata.isoCurrencyCode, "USD");
    EXPECT_EQ(coins->metadata.localizedPriceString, "$4.99");

    // While the store reports, the charge is already in the ledger.
    listener->onReport = [&] {
        // Read back from the file, so this proves that the charge was written before the report
        // and not merely held in memory.
        auto ledger = store->ReadLedger();
        ASSERT_EQ(ledger.pending.size(), 1u);
        EXPECT_EQ(ledger.pending[0].id, "noads");
    };
    listener->controller->InitiatePurchase("noads");
    // The sheet opens on the next frame, not inside InitiatePurchase.
    Frames(1);
    ASSERT_TRUE(sdk::StoreSheet::IsOpen());
    EXPECT_EQ(sdk::StoreSheet::Current()->name(), "Pack noads");
    EXPECT_EQ(sdk::StoreSheet::Current()->priceText(), "$4.99");
    EXPECT_EQ(listener->calls.size(), 1u);  // nothing answered while the sheet is open
    Tap("StoreSheet/Buy");
    EXPECT_EQ(listener->calls.back(), "ProcessPurchase noads");
    // The Complete answer has moved the entry from pending to completed under the transaction id
    // the listener was given.
    auto ledger = store->ReadLedger();
    EXPECT_TRUE(ledger.pending.empty());
    ASSERT_EQ(ledger.completed.size(), 1u);
    EXPECT_EQ(ledger.completed[0].transactionId, listener->transactions[0]);
    // Only a non-consumable gets a receipt, and the product the controller hands out shows it as
    // well.
    EXPECT_EQ(ledger.receipts, (std::vector<std::string>{"noads"}));
    EXPECT_TRUE(listener->controller->WithID("noads")->hasReceipt);

    // A consumable leaves no receipt; Cancel charges nothing.
    listener->onReport = nullptr;
    listener->controller->InitiatePurchase("coins");
    Frames(1);
    Tap("StoreSheet/Cancel");
    EXPECT_EQ(listener->calls.back(), "OnPurchaseFailed coins UserCancelled");
    listener->controller->InitiatePurchase("coins");
    Frames(1);
    Tap("StoreSheet/Buy");
    ledger = store->ReadLedger();
    // noads and the second try at coins; the cancelled try left no entry.
    EXPECT_EQ(ledger.completed.size(), 2u);
    EXPECT_EQ(ledger.receipts, (std::vector<std::string>{"noads"}));
    // Every charge has an id of its own, which is what a later confirmation refers to.
    EXPECT_NE(listener->transactions[0], listener->transactions[1]);
}

TEST_F(SimulatedStoreTest, PendingPurchaseIsReportedAgainAtEveryStartUntilConfirmed) {
    auto store = Start(listener);
    // Set before buying, since the answer is read when the purchase is reported.
    listener->answer = PurchaseProcessingResult::Pending;
    listener->controller->InitiatePurchase("coins");
    Frames(1);
    Tap("StoreSheet/Buy");
    ASSERT_EQ(store->ReadLedger().pending.size(), 1u);
    // Kept to show that later starts report this same charge and do not make a new one.
    const std::string transaction = listener->transactions[0];

    for (int run = 0; run < 2; ++run) {
        // The old store is let go first, as at the end of a run, so the purchase is carried over
        // by the ledger file.
        store.reset();
        auto again = std::make_shared<Listener>();
        again->answer = PurchaseProcessingResult::Pending;
        store = Start(again);
        // The report comes after OnInitialized, so the listener already has a controller when it
        // arrives.
        EXPECT_EQ(again->calls, (std::vector<std::string>{"OnInitialized", "ProcessPurchase coins"}));
        EXPECT_EQ(again->transactions, (std::vector<std::string>{transaction}));
        // The confirmation below must go through the controller of the store now running, not that
        // of one already let go.
        listener = again;
    }
    // Takes both the product and the transaction, and empties the pending list without another
    // report.
    listener->controller->ConfirmPendingPurchase("coins", transaction);
    EXPECT_TRUE(store->ReadLedger().pending.empty());
    store.reset();
    auto last = std::make_shared<Listener>();
    store = Start(last);
    EXPECT_EQ(last->calls, (std::vector<std::string>{"OnInitialized"}));
}

TEST_F(SimulatedStoreTest, UnreadableLedgerIsKeptAsBadAndANewOneStarted) {
    std::filesystem::create_directories(Ledger().parent_path());
    // The first text does not parse. The second does, but its id is a number, and that must count
    // as unreadable too.
    for (const char* text : {"{not json", R"({"pending":[{"id":3}],"completed":[],"receipts":[]})"}) {
        { std::ofstream(Ledger()) << text; }
        std::filesystem::path bad = Ledger();
        bad += ".bad";
        // Clears the copy from the round before, so the one found below was made in this round.
        std::filesystem::remove(bad);
        auto l = std::make_shared<Listener>();
        auto store = Start(l);
        EXPECT_EQ(l->calls, (std::vector<std::string>{"OnInitialized"}));
        // The damaged text is kept byte for byte, while the store starts normally with a new
        // ledger.
        EXPECT_EQ(engine::Files::ReadAll(bad).value_or(""), text);
        EXPECT_TRUE(Log().ContainsSubstring("is unreadable")) << text;
        // Otherwise the second round could pass on the first round's message.
        Log().Clear();
    }
}

TEST_F(SimulatedStoreTest, SettingsSetCurrencyPriceTextAndAvailability) {
    std::filesystem::create_directories(engine::DataFolder::Path() / "settings");
    // Written before Start, because the products get their prices and availability while the store
    // initialises.
    std::ofstream(engine::DataFolder::Path() / "settings" / "SimulatedStore.json")
        << R"({"products":{"coins":{"currency":"KRW","priceText":"₩1,200"},"noads":{"available":false}}})";
    auto store = Start(listener);
    const sdk::Product* coins = listener->controller->WithID("coins");
    EXPECT_EQ(coins->metadata.isoCurrencyCode, "KRW");
    // priceText is shown as it stands, in place of the text made from the catalog's price.
    EXPECT_EQ(coins->metadata.localizedPriceString, "₩1,200");
    EXPECT_FALSE(listener->controller->WithID("noads")->availableToPurchase);
    listener->controller->InitiatePurchase("noads");
    // As many frames as a sheet would need to open, so its absence means that the purchase was
    // refused without one.
    Frames(2);
    EXPECT_FALSE(sdk::StoreSheet::IsOpen());
    EXPECT_EQ(listener->calls.back(), "OnPurchaseFailed noads ProductUnavailable");
}

TEST_F(SimulatedStoreTest, KilledAfterTheChargeLeavesItPendingForTheNextStart) {
    auto store = Start(listener);
    // Stops the store between writing the charge and reporting it, as if the game had died there.
    store->KillAt(SimulatedStore::Step::AfterCharge);
    listener->controller->InitiatePurchase("coins");
    Frames(1);
    Tap("StoreSheet/Buy");
    // No report and no failure: the buyer has paid, but the listener has not heard of it.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnInitialized"}));
    EXPECT_EQ(store->ReadLedger().pending.size(), 1u);
    store.reset();
    auto next = std::make_shared<Listener>();
    store = Start(next);
    EXPECT_EQ(next->calls, (std::vector<std::string>{"OnInitialized", "ProcessPurchase coins"}));
    // The new listener answers Complete by default, so the charge left over is settled at this
    // start.
    EXPECT_EQ(store->ReadLedger().completed.size(), 1u);
}

}  // namespace
