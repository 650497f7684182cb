// No purchase is lost or granted twice wherever the process dies: the simulated store with its
// ledger and the real SQLite file; a kill drops every unsaved write of both, a restart reopens them.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SqlitePreferences.h"
#include "metagame/StoreFixture.h"
#include "sdk/store/SimulatedStore.h"
#include "sdk/store/StoreSheet.h"
#include "support/ForwardingPreferences.h"

namespace {

using sdk::SimulatedStore;
using Step = sdk::SimulatedStore::Step;

// The SQLite store whose saves can be made to fail (a full disk, or the process dying before it).
class FlakyPreferences : public support::ForwardingPreferences {
  public:
    using ForwardingPreferences::ForwardingPreferences;
    bool Save() override { return failing ? false : ForwardingPreferences::Save(); }
    bool failing = false;
};

class PurchaseKillTest : public support::StoreTest {
  protected:
    PurchaseKillTest() {
        engine::Screen::SetResolution(720, 1280);
        auto cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        Engine().System<engine::RenderSystem>();
        Start();
    }
    ~PurchaseKillTest() override {
        if (sdk::StoreSheet* sheet = sdk::StoreSheet::Current()) sheet->Press(false);
        engine::Screen::SetResolution(1080, 1920);
    }

    // A fresh process over what is on disk: the preferences file, the ledger, the catalogue's
    // wallet loaded from the file, the store prepared.
    void Start() {
        auto flaky = std::make_unique<FlakyPreferences>(engine::SqlitePreferences::OpenInDataFolder());
        prefs = flaky.get();
        engine::Preferences::Install(std::move(flaky));
        Larkspire::Store::Tillbox::Reset();
        Larkspire::Store::IAPHelper::Reset();
        UseCatalogue(support::kStoreCatalogue);
        simulated = std::make_shared<SimulatedStore>([](const std::string& id) {
            const Larkspire::ShopItem* item = Larkspire::Context::Tillbox()->GetShopItemByID(id);
            return item ? std::optional<SimulatedStore::CatalogEntry>({item->name, item->price}) : std::nullopt;
        });
        sdk::PurchasingService::Install(simulated);
        Prepare();
    }
    // The process dies: nothing unsaved survives; then it starts again.
    void Restart() {
        sdk::StoreSheet* sheet = sdk::StoreSheet::Current();
        if (sheet) engine::GameObject::Destroy(&sheet->gameObject());
        Frames(1);
        simulated.reset();
        engine::Preferences::Install(nullptr);  // dropped without a flush
        Start();
    }
    void BuyAndTap() {
        ItemManager::BuyItem("coin_pack_1", [this](bool ok) { bought.push_back(ok); });
        Frames(2);
        engine::GameObject* buy = engine::InputScript::FindPath("StoreSheet/Buy");
        ASSERT_NE(buy, nullptr);
        engine::Input::PressOn(*buy);
        Frames(1);
        engine::Input::ReleaseOn(*buy);
        Frames(4);
    }
    SimulatedStore::Ledger Ledger() { return simulated->ReadLedger(); }

    FlakyPreferences* prefs = nullptr;
    std::shared_ptr<SimulatedStore> simulated;
};

TEST_F(PurchaseKillTest, KillAtEachStepGrantsExactlyOnceAfterTheCharge) {
    struct Case {
        const char* name;
        Step killAt;
        bool failSave;  // the grant's save fails, then the process dies
        int coins;      // after the restart
    };
    const std::vector<Case> cases = {
        {"before the charge", Step::BeforeCharge, false, 500},
        {"after the charge", Step::AfterCharge, false, 1500},
        {"after the grant", Step::None, true, 1500},
        {"after the save", Step::AfterReport, false, 1500},
        {"after the completion", Step::None, false, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(engine::DataFolder::Path() / "store.json");
        engine::Preferences::Install(nullptr);
        std::filesystem::remove(engine::DataFolder::Path() / "preferences.db");
        Start();
        ASSERT_EQ(Count("coin"), 500);
        simulated->KillAt(c.killAt);
        prefs->failing = c.failSave;
        BuyAndTap();
        Restart();
        EXPECT_EQ(Count("coin"), c.coins);
        const auto ledger = Ledger();
        EXPECT_TRUE(ledger.pending.empty());
        EXPECT_EQ(ledger.completed.size(), c.coins > 500 ? 1u : 0u);
        Restart();
        EXPECT_EQ(Count("coin"), c.coins) << "a second restart changes nothing";
        EXPECT_EQ(Ledger().completed.size(), c.coins > 500 ? 1u : 0u);
    }
}

TEST_F(PurchaseKillTest, FailedSaveStaysPendingAndIsConfirmedOnceALaterSaveWorks) {
    prefs->failing = true;
    BuyAndTap();
    EXPECT_EQ(bought, (std::vector<bool>{true}));
    EXPECT_EQ(Ledger().pending.size(), 1u);
    EXPECT_EQ(Count("coin"), 1500);
    // The disk works again; the app lives on and saves; the next start completes without a grant.
    prefs->failing = false;
    EXPECT_TRUE(engine::Preferences::Save());
    Restart();
    EXPECT_EQ(Count("coin"), 1500);
    EXPECT_TRUE(Ledger().pending.empty());
    EXPECT_EQ(Ledger().completed.size(), 1u);
}

}  // namespace
