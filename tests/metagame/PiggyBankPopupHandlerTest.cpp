// "PiggyBankPopup" driven through its buttons over a recording store: "Play!" below the first
// mark, the break bought as "goldreserve" with its coins saved, the success alert, the six-coin
// count into the popup's counter and the close after it, a refused or cancelled purchase, the
// back key and the close button held while the purchase and the flight run, a catalogue without
// the entry, and a purchase answered after the popup is gone.
#include "metagame/PiggyBankPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/NetworkStatus.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/PiggyBankManager.h"
#include "metagame/Tillbox.h"
#include "metagame/Wallet.h"
#include "screenfw/director/Scene.h"
#include "screens/popups/PopupsFixture.h"
#include "sdk/store/RecordingStore.h"

namespace {

using engine::Value;
using Outcome = sdk::RecordingStore::Outcome;
// Runs the popup from opening to its result with a recording store and a fake network. The fixture
// installs both and prepares the shop; each test then sets the bank's count, presses buttons,
// steps frames and reads the wallet, the preferences, the popup stack and the result. A successful
// purchase has a fixed order: the coins are credited and saved and the bank is emptied, the alert
// shows, the coins fly once it is closed, and then the popup closes. The exit types are held as
// ints because the popup's result arrives in that form.
constexpr int kPlay = static_cast<int>(PiggyBankPopupHandler::EXIT_TYPE::PLAY);
constexpr int kClose = static_cast<int>(PiggyBankPopupHandler::EXIT_TYPE::CLOSE);

class PiggyBankPopupTest : public popups_test::PopupsTest {
  protected:
    // The price is scripted and the store installed before PrepareStore asks for products; the
    // frames after it let the answer arrive before a test opens the popup.
    PiggyBankPopupTest() {
        engine::INetworkStatus::Install(network);
        store->productScripts["goldreserve"].price = 1.49;  // the store's price, not the catalogue's
        sdk::PurchasingService::Install(store);
        Larkspire::Store::Tillbox::PrepareStore(nullptr);
        Frames(3);
    }
    // The installed services and the scene lock are static, so they are put back here lest they
    // carry over into the next test.
    ~PiggyBankPopupTest() override {
        sdk::PurchasingService::Install(nullptr);
        engine::INetworkStatus::Install(nullptr);
        OrvModule::SceneDirector::Scene::IsLocked = false;
    }
    PiggyBankPopupHandler* Popup() { return Get<PiggyBankPopupHandler>("PiggyBankPopup"); }
    static int Coins() { return Larkspire::Wallet::GetItemCount("coin"); }
    // The coin count as the preferences store holds the wallet.
    static bool SavedCoins(int n) {
        // Looks for the id directly followed by the count, as in "coin",1200, in the stored text
        // rather than in the live wallet.
        return engine::Preferences::GetString("wallet_inventory").find("\"coin\"," + std::to_string(n)) !=
               std::string::npos;
    }
    // Sends the back key as scripted input, one frame ahead. The wait is capped at ten frames, so
    // a script that never finishes cannot hang the test.
    void Back() {
        auto script = engine::InputScript::Parse("+1 back\n");
        ASSERT_TRUE(script);
        script->Play();
        for (int i = 0; i < 10 && engine::InputScript::Playing(); ++i) Frames(1);
        Settle();
    }
    // The store was asked for a purchase.
    bool AskedToBuy() const {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that ignores the product id after the name.
        for (const std::string& call : store->calls)
            if (call.rfind("InitiatePurchase", 0) == 0) return true;
        return false;
    }
    int Collects() {
        int n = 0;
        for (const std::string& clip : Played()) n += clip == "piggybank_collect";
        return n;
    }

    // Member initialisers run before the constructor body, so both objects exist when it installs
    // them. The fixture keeps its own pointers so that a test can still script the store or read
    // its calls.
    std::shared_ptr<engine::FakeNetworkStatus> network = std::make_shared<engine::FakeNetworkStatus>();
    std::shared_ptr<sdk::RecordingStore> store = std::make_shared<sdk::RecordingStore>();
};

TEST_F(PiggyBankPopupTest, ThePriceReadsPlayBelowTheFirstMarkAndTheStoresPriceFromIt) {
    // The rows sit on both sides of the first mark: 599 still offers play, 600 already shows the
    // store's price.
    const std::pair<int, const char*> cases[] = {
        {0, "Play!"}, {599, "Play!"}, {600, "USD 1.49"}, {900, "USD 1.49"}};
    for (const auto& [coins, text] : cases) {
        SCOPED_TRACE(coins);
        PiggyBankManager::TotalCount(coins);
        Open("PiggyBankPopup");
        EXPECT_EQ(Popup()->price->text, text);
        // Closing in each round lets the next one open the popup afresh with its new count.
        Click("PiggyBankPopup/Close");
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, Value(kClose));
    }
}

TEST_F(PiggyBankPopupTest, ShowsTheBankAndBelowTheFirstMarkPlays) {
    PiggyBankManager::TotalCount(300);
    Open("PiggyBankPopup");
    EXPECT_EQ(Popup()->price->text, "Play!");
    EXPECT_EQ(Popup()->piggybankCoinCount->text, "300");
    // The fill here is 300/900, a third, although the first mark is 600; only the button's text
    // depends on that mark.
    EXPECT_NEAR(Popup()->progress->fillAmount, 300.f / 900.f, 1e-5) << "the popup fills against 900";
    EXPECT_EQ(Popup()->coinInfo->coinCount->text, std::to_string(Coins()));
    // The same button serves both cases. Below the first mark it closes the popup with the play
    // result and never reaches the store.
    Click("PiggyBankPopup/Purchase");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Value(kPlay));
    EXPECT_FALSE(AskedToBuy());
    EXPECT_EQ(PiggyBankManager::TotalCount(), 300);
}

TEST_F(PiggyBankPopupTest, ABoughtBreakSavesTheCoinsEmptiesTheBankAndCountsThemInBeforeClosing) {
    PiggyBankManager::TotalCount(700);
    // Taken before the purchase, since both the credited sum and the counter's starting text are
    // measured against it.
    const int before = Coins();
    Open("PiggyBankPopup");
    EXPECT_EQ(Popup()->price->text, "USD 1.49");
    Click("PiggyBankPopup/Purchase");
    EXPECT_EQ(store->calls.back(), "InitiatePurchase goldreserve");
    // The wallet is credited while the popup is still open, so the flight that follows is only for
    // show and a break in it loses no coins.
    EXPECT_EQ(Coins(), before + 700);
    EXPECT_TRUE(SavedCoins(before + 700)) << "saved with the gain";
    EXPECT_EQ(PiggyBankManager::TotalCount(), 0);
    EXPECT_EQ(engine::Preferences::GetInt("PIGGYBANK.COUNT", -1), 0);
    // The stack is listed from the bottom up, with the alert on top of the bank's popup.
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"PiggyBankPopup", "AlertPopup"}));
    EXPECT_EQ(Get<engine::Text>("AlertPopup/Title")->text.empty(), false);
    // Nothing closes the bank's popup while the alert or the flight runs.
    Popup()->OnClickClose();
    Popup()->OnEscape();
    EXPECT_TRUE(IsOpen("PiggyBankPopup"));
    Click("AlertPopup/Close");
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"PiggyBankPopup"}));
    EXPECT_EQ(Popup()->coinInfo->coinCount->text, std::to_string(before))
        << "the flight starts from the old count";
    // With the alert gone, the flight itself must hold the popup open against both the back key
    // and the close button.
    Back();
    Click("PiggyBankPopup/Close");
    EXPECT_TRUE(IsOpen("PiggyBankPopup"));
    EXPECT_FALSE(result);
    // The first coin is well on its way from the pig to the counter.
    Seconds(0.8);
    engine::Transform& flying = Find("PiggyBankPopup/Root/FlyingCoins")->transform();
    // Guards GetChild(0) below, which needs at least one coin in flight.
    ASSERT_GT(flying.childCount(), 0);
    const engine::Vector3 from = Find("PiggyBankPopup/Root/Card/Pig")->transform().position();
    const engine::Vector3 to = Popup()->coinInfo->Dest();
    const float left = engine::Vector3::Distance(flying.GetChild(0)->position(), to);
    // Less than half the way from the pig to the counter may remain, yet more than nothing, so the
    // coin is caught moving and not already landed.
    EXPECT_LT(left, 0.5f * engine::Vector3::Distance(from, to));
    EXPECT_GT(left, 0.f);
    // Together with the 0.8 s above this gives two seconds for all six coins to land and the popup
    // to close.
    Seconds(1.2);
    EXPECT_EQ(Collects(), 6) << "six coins land";
    EXPECT_FALSE(IsOpen("PiggyBankPopup"));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Value(kClose));
    // The closed popup's object can still be read, and its counter has reached the full sum.
    EXPECT_EQ(Popup()->coinInfo->coinCount->text, std::to_string(before + 700));
}

TEST_F(PiggyBankPopupTest, ARefusedPurchaseKeepsTheBankAndThePopupThatCloses) {
    for (Outcome outcome : {Outcome::Cancel, Outcome::Fail}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // Each round scripts its own answer for the product, so a cancelled and a failed purchase
        // take the same path through the checks.
        store->Script("goldreserve", {sdk::RecordingStore::Answer(outcome, "PaymentDeclined")});
        PiggyBankManager::TotalCount(640);
        const int before = Coins();
        Open("PiggyBankPopup");
        Click("PiggyBankPopup/Purchase");
        Frames(3);
        EXPECT_EQ(Coins(), before);
        EXPECT_EQ(PiggyBankManager::TotalCount(), 640);
        EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"PiggyBankPopup"})) << "no alert";
        // The purchase holds the popup open while it runs. A refusal must release that hold, or
        // the back key below would do nothing.
        EXPECT_TRUE(Popup()->possible2ClosePopoup);
        Back();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, Value(kClose));
    }
}

TEST_F(PiggyBankPopupTest, WithoutTheCatalogueEntryItAssertsAndSellsNothing) {
    // Replaces the store context with one that still knows coins but sells nothing, so the lookup
    // of "goldreserve" finds no entry.
    MakeStoreContext(engine::json::Json::parse(R"({
      "inventoryItems": [{"id": "coin", "name": "Coins", "count": 500, "consumable": true, "hidden": false}],
      "shopItems": []})"));
    Frames(1);
    PiggyBankManager::TotalCount(800);
    Open("PiggyBankPopup");
    // The failed assertion is only logged, so the popup still opens, with an empty price.
    EXPECT_TRUE(Log().ContainsSubstring("Bundle_item_goldreserve_is_null"));
    EXPECT_EQ(Popup()->price->text, "");
    Click("PiggyBankPopup/Purchase");
    Frames(3);
    EXPECT_EQ(PiggyBankManager::TotalCount(), 800);
    // The bank is past the first mark, so the press does go towards buying; it must stop before
    // the store is asked and leave the popup free to close.
    EXPECT_TRUE(Popup()->possible2ClosePopoup);
    EXPECT_FALSE(AskedToBuy());
    Click("PiggyBankPopup/Close");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Value(kClose));
}

TEST_F(PiggyBankPopupTest, APurchaseAnsweredAfterThePopupIsGoneStillBreaksTheBank) {
    // The answer is held back five frames, which leaves time to remove the popup first; the eight
    // frames stepped later are enough for it to arrive.
    store->delayFrames = 5;
    PiggyBankManager::TotalCount(650);
    const int before = Coins();
    Open("PiggyBankPopup");
    // The handler is called directly and the popup destroyed right after, with no frame stepped
    // here in between.
    Popup()->OnClickPurchase();
    engine::GameObject::DestroyImmediate(&Popup()->gameObject());
    Frames(8);
    // Crediting, saving and emptying the bank must therefore not depend on the popup's object, or
    // a paid purchase would bring nothing.
    EXPECT_EQ(Coins(), before + 650);
    EXPECT_TRUE(SavedCoins(before + 650));
    EXPECT_EQ(PiggyBankManager::TotalCount(), 0);
}

}  // namespace
