#pragma once
// The player's wallet as the game sees it: a static facade over the current wallet instance, and
// the two wallet events. Without a current wallet every forwarding call logs
// "Wallet.current is null" and answers none, 0 or false. Changes stay in memory until Save.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "metagame/InventoryItem.h"
#include "metagame/WalletInstance.h"
#include "metagame/store/ShopItem.h"

namespace Larkspire {

class Wallet {
  public:
    static constexpr const char* kPreferenceKey = WalletInstance::kPreferenceKey;

    static std::shared_ptr<WalletInstance> current();
    // Saves the old current wallet first when it is loaded.
    static void current(std::shared_ptr<WalletInstance> wallet);
    // A current wallet exists and is loaded; logs nothing.
    static bool IsValid();

    static const InventoryItem* Get(const std::string& id);
    static int GetItemCount(const std::string& id);
    static void Gain(const ShopItem& item, const std::optional<std::string>& where, float unitPrice = 0);
    static void Gain(const std::string& inventoryItemId, int count,
                     const std::optional<std::string>& where = std::nullopt, float unitPrice = 0);
    static bool Use(const std::string& id, int count, const std::optional<std::string>& where = std::nullopt,
                    float unitPrice = 0);
    static void Refund(const ShopItem& item);
    // False without a loaded wallet or when the preferences store could not write.
    static bool Save();
    // None without a current wallet.
    static const std::deque<InventoryItem>* inventory();
    static bool hasNonConsumable();
    static void MigrationFromBalanceToInventory(const std::string& inventoryItemId);

    // (item, change) after every change of a count, and once per stored pair when loading.
    static engine::Event<const InventoryItem*, int>& itemChangedCallback();
    static engine::Event<>& loadingDoneCallback();
    // Raise the events when a current wallet exists and the event has subscribers.
    static void FireItemChangedEvent(const InventoryItem* item, int change);
    static void FireLoadingDoneEvent();

    // Tests: forgets the current wallet without saving it.
    static void Reset();
};

}  // namespace Larkspire
