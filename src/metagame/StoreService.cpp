#include "metagame/StoreService.h"

void StoreService::ProcessBuyItem(const Larkspire::ShopItem*, BuyCallback) {}
void StoreService::RestorePurchases() {}
void StoreService::RestorePurchases(std::function<void(bool)>) {}
