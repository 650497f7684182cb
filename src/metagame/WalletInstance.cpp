/*
 * Holds the item counts and applies the rules for changing them. The constructor seeds the
 * consumables, Load lays the stored counts over them, and Gain, Use and Refund then change counts
 * in memory until Save writes them all. After such a change the wallet raises the item event
 * through Wallet, and gains and uses also go to ZeltHelper for logging. Accessors on an unloaded
 * wallet log an error but still run, so Load should come first.
 */
#include "metagame/WalletInstance.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"
#include "platform/Debugger.h"
#include "platform/ZeltHelper.h"

namespace Larkspire {
namespace {

using Debugger = Diagnostics::Debugger;

// The change an event reports for taking count away, without overflowing at INT_MIN.
int Negated(int count) {
    return count == INT_MIN ? INT_MAX : -count;
}

// A stored count: a JSON number holding a 32-bit integer (5 or 5.0); none for anything else.
std::optional<int32_t> StoredCount(const engine::json::Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            // Unsigned values are compared in 64 bits before narrowing, so 3000000000 gives none
            // instead of wrapping to a negative count. They need their own branch because the
            // largest ones do not fit int64_t.
            const auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
            return static_cast<int32_t>(v);
        }
        const auto v = value.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. 5.0 passes, while 5.5 fails the trunc comparison and 1e10 the
        // upper bound.
        if (!std::isfinite(v) || v != std::trunc(v) || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

}  // namespace

// Non-consumables are left out on purpose: they appear in items once they are gained or loaded, so
// a missing one reads as not owned.
WalletInstance::WalletInstance(TillboxContext& context) : cntx(&context) {
    for (const InventoryItem& entry : context.inventoryItems)
        if (entry.consumable) items.emplace_back(entry.id);
}

void WalletInstance::WarnIfUnloaded() const {
    if (!loaded_) engine::Log::Error("Accessing Unloaded Wallet");
}

InventoryItem* WalletInstance::Find(const std::string& id) {
    auto it = std::find_if(items.begin(), items.end(), [&](const InventoryItem& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
}

// Does not consult the catalogue, so gaining an unlisted id still creates an item. It can be
// saved, but Load accepts an id only if the wallet already holds it or the catalogue lists it.
InventoryItem& WalletInstance::FindOrAdd(const std::string& id) {
    if (InventoryItem* item = Find(id)) return *item;
    return items.emplace_back(id);
}

bool WalletInstance::Load() {
    // Set before anything is read, so listeners called during the loop can query the wallet
    // without the unloaded error. It stays set when the text cannot be parsed; the wallet then
    // runs on its starting counts.
    loaded_ = true;
    const std::string text = engine::Preferences::GetString(kPreferenceKey, "");
    std::optional<engine::json::Json> json = engine::json::Parse(text);
    if (!json || !json->is_array()) {
        engine::Log::Warning("Error loading wallet_inventory");
    } else {
        // Pairs of id and count; an odd last id has no count and is ignored.
        for (size_t i = 0; i + 1 < json->size(); i += 2) {
            // With ["a",5,"b",2,"c"] the loop visits indexes 0 and 2 and stops at 4, as 4 + 1 is
            // not below 5.
            const engine::json::Json& idValue = (*json)[i];
            const std::string id = idValue.is_string() ? idValue.get<std::string>() : std::string();
            const std::optional<int32_t> count = StoredCount((*json)[i + 1]);
            InventoryItem* item = count && idValue.is_string() ? Find(id) : nullptr;
            // Reached for catalogue items the constructor did not seed, which is how owned
            // non-consumables come back after a restart.
            if (!item && count && idValue.is_string() && cntx && cntx->GetInventoryItemByID(id))
                item = &items.emplace_back(id);
            if (!item) {
                // An unknown id, or a count that is no 32-bit integer: the pair is gone from the next save.
                engine::Log::Warning("Wallet.Load ItemID Not Found : " + id);
                continue;
            }
            // Assigned, not added, so of two pairs with the same id the later one wins. The
            // event's change is therefore the whole stored count, not the difference from the
            // starting one.
            item->count = *count;
            Wallet::FireItemChangedEvent(item, *count);
        }
    }
    // Raised after a failed parse too, so code waiting for the wallet is not left hanging.
    Wallet::FireLoadingDoneEvent();
    return loaded_;
}

bool WalletInstance::Save() {
    // Writing before Load would replace the player's stored counts with the starting ones.
    if (!loaded_) {
        engine::Log::Error("Can't Save non initialized Wallet");
        return false;
    }
    engine::json::Json pairs = engine::json::Json::array();
    for (const InventoryItem& item : items) {
        pairs.push_back(item.id);
        pairs.push_back(item.count);
    }
    engine::Preferences::SetString(kPreferenceKey, pairs.dump());
    return engine::Preferences::Save();
}

InventoryItem* WalletInstance::Get(const std::string& id) {
    WarnIfUnloaded();
    return Find(id);
}

// Gives the raw count, so for an infinite item the answer is its marker value and not a quantity
// to calculate with.
int WalletInstance::GetItemCount(const std::string& id) {
    WarnIfUnloaded();
    const InventoryItem* item = Find(id);
    return item ? item->count : 0;
}

void WalletInstance::Gain(const ShopItem& newItem, const std::optional<std::string>& where, float unitPrice) {
    WarnIfUnloaded();
    engine::Log::Info("wallet.Gain : " + newItem.id);
    // An absent reason becomes the empty word, which matches none of the named cases below and is
    // logged as an earning.
    const std::string word = where.value_or("");
    for (const ShopItem::Package& package : newItem.rewards) {
        InventoryItem& item = FindOrAdd(package.itemId);
        // An infinite package overwrites the count, since adding to a marker value would mean
        // nothing. A finite one adds: 3 held and 10 gained make 13. An item that is already
        // infinite keeps its count, yet the event still reports the package's 10.
        if (package.IsInfinite())
            item.count = package.count;
        else if (!item.IsInfinite())
            item.count = InventoryItem::SaturatedSum(item.count, package.count);
        Wallet::FireItemChangedEvent(&item, package.count);
        const float price = RoundUnitPrice(unitPrice);
        // Purchases and recoveries are logged as buys. A restore changes the count and raises the
        // event but is not logged, so it is not counted as new income.
        if (word == "iap" || word == "recovery")
            ZeltHelper::logItemBuy(item.id, package.count, item.count, word, price);
        else if (word != "restore")
            ZeltHelper::logItemEarn(item.id, package.count, item.count, word, price);
    }
}

void WalletInstance::Gain(const std::string& inventoryItemId, int count, const std::optional<std::string>& where,
                          float unitPrice) {
    WarnIfUnloaded();
    engine::Log::Info("wallet.Gain : " + inventoryItemId + "  count:" + std::to_string(count));
    InventoryItem& item = FindOrAdd(inventoryItemId);
    // Unlike a package, a count argument never makes the item infinite.
    if (!item.IsInfinite()) item.count = InventoryItem::SaturatedSum(item.count, count);
    Wallet::FireItemChangedEvent(&item, count);
    const std::string word = where.value_or("");
    const float price = RoundUnitPrice(unitPrice);
    // Narrower than the package version: here "recovery" is logged as an earning, and only "iap"
    // as a buy.
    if (word == "iap")
        ZeltHelper::logItemBuy(item.id, count, item.count, word, price);
    else if (word != "restore")
        ZeltHelper::logItemEarn(item.id, count, item.count, word, price);
}

bool WalletInstance::Use(const std::string& id, int count, const std::optional<std::string>& where,
                         float unitPrice) {
    WarnIfUnloaded();
    InventoryItem* item = Find(id);
    if (!item) {
        engine::Log::Error("Wallet Error : Use of non-existing item [" + id + "]");
        return false;
    }
    // Nothing held means failure before any change, event or log. The infinite case after it
    // succeeds just as quietly, because there is no count to take from.
    if (item->count == 0) return false;
    if (item->IsInfinite()) return true;
    // Widened before negating, since -INT_MIN does not fit an int. Using 5 of 3 held leaves 0 and
    // returns true, and the event then reports -5, the amount asked for, not the 3 removed.
    // Callers that need the full amount must compare counts first.
    item->count = InventoryItem::SaturatedSum(item->count, -static_cast<int64_t>(count));
    Wallet::FireItemChangedEvent(item, Negated(count));
    const std::string word = where.value_or("");
    Debugger::Assert(word != "iap", "WalletInstance.Use where is iap!!");
    ZeltHelper::logItemUse(item->id, count, item->count, word, RoundUnitPrice(unitPrice));
    return true;
}

// Takes back each package on its own and skips items the wallet does not hold, so a refund never
// creates an entry.
void WalletInstance::Refund(const ShopItem& newItem) {
    WarnIfUnloaded();
    engine::Log::Info("wallet.Refund : " + newItem.id);
    for (const ShopItem::Package& package : newItem.rewards) {
        InventoryItem* item = Find(package.itemId);
        if (!item) continue;
        if (package.IsInfinite()) {
            // An infinite grant cannot be subtracted, so the count falls back to the catalogue's.
            // Without a context or a catalogue entry the count stays as it is, though the event is
            // still raised.
            TillboxContext* context = cntx.get_if();
            if (const InventoryItem* entry = context ? context->GetInventoryItemByID(package.itemId) : nullptr)
                item->count = entry->count;
        } else if (!item->IsInfinite()) {
            item->count = InventoryItem::SaturatedSum(item->count, -static_cast<int64_t>(package.count));
        }
        Wallet::FireItemChangedEvent(item, Negated(package.count));
    }
}

bool WalletInstance::hasNonConsumable() const {
    return std::any_of(items.begin(), items.end(),
                       [](const InventoryItem& i) { return !i.consumable && i.count >= 1; });
}

const std::deque<InventoryItem>& WalletInstance::inventory() {
    WarnIfUnloaded();
    return items;
}

// Moves the older balance into an item that must already exist in the wallet. It belongs after
// Load, which would otherwise assign the stored count over the migrated one.
void WalletInstance::MigrationFromBalanceToInventory(const std::string& inventoryItemId) {
    InventoryItem* item = Find(inventoryItemId);
    Debugger::Assert(item != nullptr,
                     "MigrationFromBalanceToInventory : you must prepare Inventory Item at Context _ Id : " +
                         inventoryItemId);
    if (!item) return;
    // A count other than 0 means the balance was already carried over or the item was gained
    // since, so the old amount is not added on top.
    if (item->count != 0) {
        Debugger::Log("MigrationFromBalanceToInventory : inventoryItemId Already exist _ now count is : " +
                      std::to_string(item->count));
        return;
    }
    Debugger::Assert(item->consumable, "MigrationFromBalaceToInventory : plz set GameMoney's consumable to true ");
    item->count = InventoryItem::SaturatedSum(item->count, engine::Preferences::GetInt(kBalanceKey, 0));
}

// Works in cents: 1.239 becomes 123.9, rounds to 124 and returns as 1.24. Only the logged price
// passes through here; no count depends on it.
float WalletInstance::RoundUnitPrice(float unitPrice) {
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(unitPrice * 100.0f) / 100.0f;
}

}  // namespace Larkspire
