/*
 * Keeps one shared pointer to the current wallet and passes the game's calls on to it, with a
 * neutral answer when there is none. The two events live here and not in the wallet, so
 * subscribers stay attached when the wallet is replaced. WalletInstance calls back into the Fire
 * functions after it changes a count or finishes loading, which makes control run both ways
 * between the two classes.
 */
#include "metagame/Wallet.h"

#include "engine/core/Log.h"

namespace Larkspire {
namespace {

std::shared_ptr<WalletInstance>& Stored() {
    static std::shared_ptr<WalletInstance> wallet;
    return wallet;
}

// The current wallet for a forwarding call; none with the error line.
WalletInstance* Current() {
    // A plain pointer without a share in ownership: it serves the one forwarded call and must not
    // be kept, since replacing the current wallet can destroy the object.
    WalletInstance* wallet = Stored().get();
    if (!wallet) engine::Log::Error("Wallet.current is null");
    return wallet;
}

}  // namespace

std::shared_ptr<WalletInstance> Wallet::current() {
    if (!Stored()) engine::Log::Error("Wallet.current is null");
    return Stored();
}

// Every wallet uses the same preference key, so the old one is written before the new one takes
// its place and loads. An old wallet that never loaded is not written, which keeps its starting
// counts from overwriting the stored ones.
void Wallet::current(std::shared_ptr<WalletInstance> wallet) {
    if (Stored() && Stored()->loaded()) Stored()->Save();
    Stored() = std::move(wallet);
}

bool Wallet::IsValid() {
    return Stored() && Stored()->loaded();
}

const InventoryItem* Wallet::Get(const std::string& id) {
    WalletInstance* wallet = Current();
    return wallet ? wallet->Get(id) : nullptr;
}

int Wallet::GetItemCount(const std::string& id) {
    WalletInstance* wallet = Current();
    return wallet ? wallet->GetItemCount(id) : 0;
}

void Wallet::Gain(const ShopItem& item, const std::optional<std::string>& where, float unitPrice) {
    if (WalletInstance* wallet = Current()) wallet->Gain(item, where, unitPrice);
}

void Wallet::Gain(const std::string& inventoryItemId, int count, const std::optional<std::string>& where,
                  float unitPrice) {
    if (WalletInstance* wallet = Current()) wallet->Gain(inventoryItemId, count, where, unitPrice);
}

bool Wallet::Use(const std::string& id, int count, const std::optional<std::string>& where, float unitPrice) {
    WalletInstance* wallet = Current();
    return wallet && wallet->Use(id, count, where, unitPrice);
}

void Wallet::Refund(const ShopItem& item) {
    if (WalletInstance* wallet = Current()) wallet->Refund(item);
}

bool Wallet::Save() {
    WalletInstance* wallet = Current();
    return wallet && wallet->Save();
}

const std::deque<InventoryItem>* Wallet::inventory() {
    WalletInstance* wallet = Current();
    return wallet ? &wallet->inventory() : nullptr;
}

bool Wallet::hasNonConsumable() {
    WalletInstance* wallet = Current();
    return wallet && wallet->hasNonConsumable();
}

void Wallet::MigrationFromBalanceToInventory(const std::string& inventoryItemId) {
    if (WalletInstance* wallet = Current()) wallet->MigrationFromBalanceToInventory(inventoryItemId);
}

engine::Event<const InventoryItem*, int>& Wallet::itemChangedCallback() {
    static engine::Event<const InventoryItem*, int> event;
    return event;
}

engine::Event<>& Wallet::loadingDoneCallback() {
    static engine::Event<> event;
    return event;
}

// The test is only that some wallet is current, not that it is the one raising the event. Unlike
// the forwarding calls, this stays silent when there is none.
void Wallet::FireItemChangedEvent(const InventoryItem* item, int change) {
    if (Stored() && itemChangedCallback().HasListeners()) itemChangedCallback().Raise(item, change);
}

void Wallet::FireLoadingDoneEvent() {
    if (Stored() && loadingDoneCallback().HasListeners()) loadingDoneCallback().Raise();
}

void Wallet::Reset() {
    Stored().reset();
}

}  // namespace Larkspire
