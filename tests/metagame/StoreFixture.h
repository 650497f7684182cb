#pragma once
// A fixture for purchases: the core services, a small catalogue, a recording store (or the
// simulated one), the network switch and the screen director's lock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetworkStatus.h"
#include "engine/storage/Preferences.h"
#include "metagame/IAPHelper.h"
#include "metagame/ItemManager.h"
#include "metagame/Tillbox.h"
#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"
#include "platform/Context.h"
#include "platform/Platform.h"
#include "screenfw/director/Scene.h"
#include "sdk/store/RecordingStore.h"
#include "support/Services.h"

namespace support {

// Prices: coin_pack_1 0.99 (coins), starter 4.99 (the "starter_pkg" marker + coins, non-consumable),
// noads 0.5 (the "adsfree" marker, non-consumable), free_hearts an action entry, coin_hearts a
// coin-priced one, off a disabled one.
inline const char* kStoreCatalogue = R"({
  "inventoryItems": [
    {"id": "coin", "name": "Coins", "count": 500, "consumable": true, "hidden": false},
    {"id": "heart", "name": "Lives", "count": 5, "consumable": true, "hidden": false},
    {"id": "starter_pkg", "name": "Starter pack", "count": 0, "consumable": false, "hidden": true},
    {"id": "adsfree", "name": "No ads", "count": 0, "consumable": false, "hidden": true}
  ],
  "shopItems": [
    {"id": "coin_pack_1", "type": 0, "icon": "coin", "productType": 0, "name": "Coin pack",
     "description": "", "enabled": true, "rewards": [{"itemId": "coin", "count": 1000}],
     "price": "0.99", "productId": "floe.coins1"},
    {"id": "starter", "type": 0, "icon": "coin", "productType": 1, "name": "Starter bundle",
     "description": "", "enabled": true,
     "rewards": [{"itemId": "starter_pkg", "count": 1}, {"itemId": "coin", "count": 1000}],
     "price": "4.99", "productId": "floe.starter"},
    {"id": "noads", "type": 0, "icon": "coin", "productType": 1, "name": "No ads", "description": "",
     "enabled": true, "rewards": [{"itemId": "adsfree", "count": 1}], "price": "0.5",
     "productId": "floe.noads"},
    {"id": "free_hearts", "type": 1, "icon": "heart", "productType": 0, "name": "Free lives",
     "description": "", "enabled": true, "rewards": [{"itemId": "heart", "count": 5}], "price": "0",
     "productId": "Watch@AdManager.Show"},
    {"id": "off", "type": 0, "icon": "coin", "productType": 0, "name": "Off", "description": "",
     "enabled": false, "rewards": [{"itemId": "coin", "count": 1}], "price": "1.99",
     "productId": "floe.off"}
  ]
})";

// Over any fixture made from ServicesTest (the popups' one, say); StoreTest is the plain one.
template <typename Base>
class StoreTestOn : public Base {
  public:  // the case tables reach the helpers
    template <typename... Args>
    explicit StoreTestOn(Args&&... args) : Base(std::forward<Args>(args)...) {
        engine::INetworkStatus::Install(network);
        Larkspire::Store::Tillbox::Reset();
        Larkspire::Store::IAPHelper::Reset();
        sdk::PurchasingService::Install(store);
        UseCatalogue(kStoreCatalogue);
        OrvModule::SceneDirector::Scene::IsLocked = false;
    }
    ~StoreTestOn() override {
        Larkspire::Store::IAPHelper::Reset();
        Larkspire::Store::Tillbox::Reset();
        sdk::PurchasingService::Install(nullptr);
        engine::INetworkStatus::Install(nullptr);
        OrvModule::SceneDirector::Scene::IsLocked = false;
    }

    // A store context over the catalogue; its start finds no network, so the store is not
    // prepared until a test does it.
    void UseCatalogue(const std::string& json) {
        network->reachable = false;
        this->MakeStoreContext(engine::json::Json::parse(json));
        this->Frames(1);
        network->reachable = true;
    }

    // Prepares the store and lets it answer.
    void Prepare() {
        Larkspire::Store::Tillbox::PrepareStore([this](const std::string& r) { prepared.push_back(r); });
        this->Frames(3);
    }
    // ItemManager::BuyItem, its answers collected.
    void Buy(const std::string& id, int frames = 4) {
        ItemManager::BuyItem(id, [this](bool ok) { bought.push_back(ok); });
        this->Frames(frames);
    }
    int Count(const std::string& id) { return Larkspire::Wallet::GetItemCount(id); }

    std::shared_ptr<engine::FakeNetworkStatus> network = std::make_shared<engine::FakeNetworkStatus>();
    std::shared_ptr<sdk::RecordingStore> store = std::make_shared<sdk::RecordingStore>();
    std::vector<std::string> prepared;
    std::vector<bool> bought;
};

using StoreTest = StoreTestOn<ServicesTest>;

}  // namespace support
