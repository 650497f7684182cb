#pragma once
// One wallet: the ordered items, their save under the preference "wallet_inventory" and the
// counting rules of gain, use and refund, each with its event-log record. Items live in a deque,
// so a pointer to one stays valid while the wallet grows.
#include <deque>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "metagame/InventoryItem.h"
#include "metagame/store/ShopItem.h"

class TillboxContext;

namespace Larkspire {

class WalletInstance {
  public:
    static constexpr const char* kPreferenceKey = "wallet_inventory";
    static constexpr const char* kBalanceKey = "wallet_balance";  // the older single coin balance

    // Holds every consumable catalogue item of the context at its starting count; not loaded.
    explicit WalletInstance(TillboxContext& context);

    // Replaces the counts by the stored ones; answers loaded (true).
    bool Load();
    // Writes every pair and flushes the store; false before Load or when the flush failed.
    bool Save();

    InventoryItem* Get(const std::string& id);
    int GetItemCount(const std::string& id);
    // Every reward package of the entry; an infinite package makes its item infinite.
    void Gain(const ShopItem& newItem, const std::optional<std::string>& where, float unitPrice);
    // count may be negative; an infinite item stays as it is.
    void Gain(const std::string& inventoryItemId, int count, const std::optional<std::string>& where,
              float unitPrice);
    // False for a missing item or none held; more than held leaves 0 and succeeds.
    bool Use(const std::string& id, int count, const std::optional<std::string>& where, float unitPrice);
    void Refund(const ShopItem& newItem);

    bool hasNonConsumable() const;
    const std::deque<InventoryItem>& inventory();
    bool loaded() const { return loaded_; }
    void MigrationFromBalanceToInventory(const std::string& inventoryItemId);

    // The price as logged: cents, halves to even, in single precision (0.125 -> 0.12).
    static float RoundUnitPrice(float unitPrice);

  private:
    void WarnIfUnloaded() const;
    InventoryItem* Find(const std::string& id);
    InventoryItem& FindOrAdd(const std::string& id);

    engine::Ref<TillboxContext> cntx;
    std::deque<InventoryItem> items;
    bool loaded_ = false;
};

}  // namespace Larkspire
