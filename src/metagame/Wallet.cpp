#include "metagame/Wallet.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "platform/StandIn.h"

namespace Larkspire {
namespace {

struct State {
    bool loaded = false;
    std::map<std::string, InventoryItem> items;
};

State& S() {
    static State state;
    return state;
}

void ReadCounts(const nlohmann::ordered_json& items, std::map<std::string, InventoryItem>& out) {
    if (!items.is_object()) return;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it.value().is_number_integer()) out[it.key()] = InventoryItem{it.key(), it.value().get<int>()};
}

std::map<std::string, InventoryItem>& Items() {
    State& s = S();
    if (s.loaded) return s.items;
    s.loaded = true;
    s.items.clear();
    const std::string saved = engine::Preferences::GetString(Wallet::kPreferenceKey, "");
    if (!saved.empty()) {
        auto json = nlohmann::ordered_json::parse(saved, nullptr, false);
        if (json.is_object()) {
            ReadCounts(json, s.items);
            return s.items;
        }
        // A broken save is kept for inspection under another key, and the player starts afresh.
        engine::Log::Error(
            "Wallet: \"wallet_inventory\" is not a JSON object; starting from the new-player counts");
        engine::Preferences::SetString(std::string(Wallet::kPreferenceKey) + ".broken", saved);
    }
    auto settings = engine::Resources::LoadSettings("WalletStandIn");
    if (auto it = settings.find("items"); it != settings.end()) ReadCounts(*it, s.items);
    return s.items;
}

}  // namespace

const InventoryItem* Wallet::Get(const std::string& id) {
    auto& items = Items();
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
}

int Wallet::GetItemCount(const std::string& id) {
    const InventoryItem* item = Get(id);
    return item ? item->count : 0;
}

void Wallet::Gain(const std::string& inventoryItemId, int count, const std::optional<std::string>& where,
                  float unitPrice) {
    StandIn::Call("Wallet::Gain",
                  {inventoryItemId, count, where ? engine::Value(*where) : engine::Value(), unitPrice});
    if (inventoryItemId.empty()) return;
    InventoryItem& item = Items()[inventoryItemId];
    item.id = inventoryItemId;
    item.count += count;
    itemChangedCallback().Raise(&item, count);
}

void Wallet::Gain(const ShopItem& item, const std::string& source, int count) {
    for (const auto& [id, amount] : item.rewards) Gain(id, amount * count, source);
}

bool Wallet::Use(const std::string& id, int count, const std::optional<std::string>& where, float unitPrice) {
    auto& items = Items();
    auto it = items.find(id);
    const bool ok = !id.empty() && it != items.end() && count >= 0 && it->second.count >= count;
    StandIn::Call("Wallet::Use", {id, count, where ? engine::Value(*where) : engine::Value(), unitPrice}, ok);
    if (!ok) return false;
    it->second.count -= count;
    itemChangedCallback().Raise(&it->second, -count);
    return true;
}

void Wallet::Save() {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [id, item] : Items()) json[id] = item.count;
    engine::Preferences::SetString(kPreferenceKey, json.dump());
    engine::Preferences::Save();
    StandIn::Call("Wallet::Save");
}

engine::Event<const InventoryItem*, int>& Wallet::itemChangedCallback() {
    static engine::Event<const InventoryItem*, int> event;
    return event;
}

void Wallet::Reset() {
    S() = State{};
}

}  // namespace Larkspire
