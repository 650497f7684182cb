#pragma once
// The store context: the inventory and shop catalogues (assets/settings/TillboxContext.json), the
// wallet built from them, and the store's start. One lives on the platform's holder
// "ModuleContext" for the whole run; a later one takes over and makes a new current wallet.
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "metagame/InventoryItem.h"
#include "metagame/store/ShopItem.h"
#include "platform/PlatformContext.h"

namespace Larkspire {
class WalletInstance;
}

class TillboxContext : public engine::Component {
  public:
    static constexpr const char* kSettingsName = "TillboxContext";

    TillboxContext() = default;
    // The catalogue from a settings object; an unreadable entry is skipped with an error naming it.
    explicit TillboxContext(const engine::json::Json& settings) { ApplySettings(settings); }
    void ApplySettings(const engine::json::Json& settings);

    // The running context; none before one is created.
    static TillboxContext* Instance();

    // Deques: entries keep their address while a table grows.
    std::deque<Larkspire::InventoryItem> inventoryItems;
    std::deque<Larkspire::ShopItem> shopItems;
    PlatformContext::StoreType storeType = PlatformContext::StoreType::GoogleStore;

    // The first entry, in table order, whose id / productId / id equals the argument; none else.
    Larkspire::ShopItem* GetShopItemByID(const std::string& id);
    Larkspire::ShopItem* GetShopItemByPriceID(const std::string& id);
    Larkspire::InventoryItem* GetInventoryItemByID(const std::string& id);

    // The wallet this context made.
    std::shared_ptr<Larkspire::WalletInstance> wallet() const { return wallet_; }

    // Becomes Instance, makes the current wallet from the catalogue and loads it.
    void Awake() override;
    // Prepares the platform store.
    void Start() override;
    // Start prepares the platform store; tests of other services, which run no store, turn it off.
    bool prepareStoreOnStart = true;
    void OnDestroy() override;
    // Pausing (not resuming) and quitting save the current wallet when it is loaded.
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    std::string TypeName() const override { return "TillboxContext"; }

  private:
    std::shared_ptr<Larkspire::WalletInstance> wallet_;
};
