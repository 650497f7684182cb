#pragma once
// The wallet, first cut: item counts by id, started from assets/settings/WalletStandIn.json and
// kept as JSON under the preference "wallet_inventory". No catalogue, no infinite items, no
// purchase log: the economy's own work replaces it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Larkspire {

struct InventoryItem {
    std::string id;
    int count = 0;
};

// A catalogue item: what a purchase or a push grant adds.
struct ShopItem {
    std::string id;
    std::vector<std::pair<std::string, int>> rewards;
};

class Wallet {
  public:
    static constexpr const char* kPreferenceKey = "wallet_inventory";

    // The entry of an id; none when unknown.
    static const InventoryItem* Get(const std::string& id);
    static int GetItemCount(const std::string& id);
    // Adds count (an unknown id becomes a new entry) and raises itemChangedCallback; does not save.
    static void Gain(const std::string& inventoryItemId, int count,
                     const std::optional<std::string>& where = std::nullopt, float unitPrice = 0);
    // Every reward of the item, with the source word.
    static void Gain(const ShopItem& item, const std::string& source, int count = 1);
    // False for an unknown or empty id and for more than is held; does not save.
    static bool Use(const std::string& id, int count, const std::optional<std::string>& where = std::nullopt,
                    float unitPrice = 0);
    static void Save();

    // (item, change) after every change of a count.
    static engine::Event<const InventoryItem*, int>& itemChangedCallback();

    // Forgets the loaded counts; the next call reads the store (or the start file) again.
    static void Reset();
};

}  // namespace Larkspire
