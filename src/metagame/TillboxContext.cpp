/*
 * Turns the settings JSON into the two catalogues and ties them to a running wallet. ApplySettings
 * has to come before Awake, because the wallet that Awake builds copies its starting items from
 * inventoryItems. From then on the catalogues serve lookups by linear search, and pausing,
 * quitting or a change of context gets the wallet saved. Two pieces of state outlive a single
 * context: the instance slot here and the current wallet held by Wallet.
 */
#include "metagame/TillboxContext.h"

#include "engine/core/Log.h"
#include "metagame/Tillbox.h"
#include "metagame/Wallet.h"
#include "metagame/WalletInstance.h"
#include "platform/Context.h"
#include "services/FirebaseAnalyticsHelper.h"

namespace {

// Returns a reference to the pointer, so Awake and OnDestroy assign through the same call that
// Instance reads.
TillboxContext*& InstanceSlot() {
    static TillboxContext* instance = nullptr;
    return instance;
}

void ReadInventoryItem(const engine::json::Json& j, const std::string& path, Larkspire::InventoryItem& item) {
    engine::json::Reader r(j, path);
    r.Field("id", item.id).Field("name", item.name).Field("count", item.count);
    r.Field("consumable", item.consumable).Field("hidden", item.hidden);
}

// The value is checked as an int before the cast, so no enum ever holds a number outside its list.
// For productType with last 2, a stored 3 throws "...productType: 3 is not one of 0..2", and
// ReadTable then drops that one entry. A new enumerator needs a higher last at the call.
template <typename E>
E ReadEnum(engine::json::Reader& r, std::string_view name, E fallback, int last) {
    int value = static_cast<int>(fallback);
    r.Field(name, value);
    if (value < 0 || value > last)
        throw engine::json::Error(r.Path() + "." + std::string(name) + ": " + std::to_string(value) +
                                  " is not one of 0.." + std::to_string(last));
    return static_cast<E>(value);
}

void ReadShopItem(const engine::json::Json& j, const std::string& path, Larkspire::ShopItem& item) {
    engine::json::Reader r(j, path);
    r.Field("id", item.id);
    item.type = ReadEnum(r, "type", item.type, 1);
    r.Field("icon", item.icon);
    item.productType = ReadEnum(r, "productType", item.productType, 2);
    r.Field("name", item.name).Field("description", item.description).Field("enabled", item.enabled);
    r.Field("rewards", item.rewards, [](engine::json::Reader& pr, Larkspire::ShopItem::Package& p) {
        pr.Field("itemId", p.itemId).Field("count", p.count);
    });
    r.Field("price", item.price).Field("productId", item.productId);
}

// The entry's id for an error line, when it has a readable one.
std::string IdOf(const engine::json::Json& entry) {
    if (entry.is_object())
        if (auto it = entry.find("id"); it != entry.end() && it->is_string()) return " \"" + it->get<std::string>() + "\"";
    return "";
}

// Clearing first makes a second call replace the table instead of extending it, and ends the life
// of every entry a lookup had handed out. A table absent from the settings is left empty without a
// log line.
template <typename Item, typename Read>
void ReadTable(const engine::json::Json& settings, const char* name, std::deque<Item>& out, Read read) {
    out.clear();
    auto table = settings.find(name);
    if (table == settings.end()) return;
    if (!table->is_array()) {
        engine::Log::Error(std::string("TillboxContext: \"") + name + "\" is not an array; the table is empty");
        return;
    }
    for (size_t i = 0; i < table->size(); ++i) {
        const engine::json::Json& entry = (*table)[i];
        const std::string path = std::string(name) + "[" + std::to_string(i) + "]";
        Item item;
        try {
            read(entry, path, item);
            // Thrown inside the try so that an entry without an id is logged and skipped just like
            // one that fails to read.
            if (item.id.empty()) throw engine::json::Error(path + ".id: missing or empty");
        } catch (const engine::json::Error& e) {
            engine::Log::Error("TillboxContext: skipped " + path + IdOf(entry) + ": " + e.what());
            continue;
        }
        out.push_back(std::move(item));
    }
}

}  // namespace

void TillboxContext::ApplySettings(const engine::json::Json& settings) {
    ReadTable(settings, "inventoryItems", inventoryItems, ReadInventoryItem);
    ReadTable(settings, "shopItems", shopItems, ReadShopItem);
}

TillboxContext* TillboxContext::Instance() {
    return InstanceSlot();
}

Larkspire::ShopItem* TillboxContext::GetShopItemByID(const std::string& id) {
    for (auto& item : shopItems)
        if (item.id == id) return &item;
    return nullptr;
}

Larkspire::ShopItem* TillboxContext::GetShopItemByPriceID(const std::string& id) {
    for (auto& item : shopItems)
        if (item.productId == id) return &item;
    return nullptr;
}

Larkspire::InventoryItem* TillboxContext::GetInventoryItemByID(const std::string& id) {
    for (auto& item : inventoryItems)
        if (item.id == id) return &item;
    return nullptr;
}

// The order matters. Making the wallet current first saves a loaded predecessor, so Load then
// reads those counts back from the shared preference. It also has to be current before Load, since
// the events raised while loading are dropped when no wallet is current.
void TillboxContext::Awake() {
    InstanceSlot() = this;
    if (const PlatformContext* platform = Larkspire::Context::LSPlatform()) storeType = platform->storeType;
    wallet_ = std::make_shared<Larkspire::WalletInstance>(*this);
    Larkspire::Wallet::current(wallet_);
    wallet_->Load();
}

void TillboxContext::Start() {
    if (!prepareStoreOnStart) return;
    Larkspire::Store::Tillbox::PrepareStore([](const std::string& result) {
        FirebaseAnalyticsHelper::logEvent("Tillbox.PrepareStore", {result == "success" ? "success" : "fail", result});
    });
}

// A later context may already have taken the slot; the comparison keeps an older one from clearing
// it on its way out.
void TillboxContext::OnDestroy() {
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

// Asking IsValid first keeps a pause without a loaded wallet from logging errors. The wallet saved
// is the current one, which need not be the one this context made.
void TillboxContext::OnApplicationPause(bool pause) {
    if (pause && Larkspire::Wallet::IsValid()) Larkspire::Wallet::Save();
}

void TillboxContext::OnApplicationQuit() {
    if (Larkspire::Wallet::IsValid()) Larkspire::Wallet::Save();
}
