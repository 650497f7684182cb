#pragma once
// The game's purchase wrapper over the store facade: checks the catalogue entry, asks the facade
// to buy it and, on success, grants its rewards to the wallet. Only cash entries are bought here;
// every request is answered, a refused one on the next frame.
#include <functional>
#include <string>

#include "metagame/Wallet.h"

class StoreService {
  public:
    using BuyCallback = std::function<void(const std::string& result)>;

    // item may be none (answered "InvalidId").
    static void ProcessBuyItem(const Larkspire::ShopItem* item, BuyCallback buyCallback);

    // Restores the player's non-consumables after the "restore_message" confirmation; nothing in
    // the game calls them.
    static void RestorePurchases();
    static void RestorePurchases(std::function<void(bool restored)> callback);
};
