#include "metagame/IAPHelper.h"

namespace Larkspire::Store {

IAPHelper* IAPHelper::Instance() { return nullptr; }
void IAPHelper::Reset() {}
PlatformContext::StoreType IAPHelper::StoreType() { return PlatformContext::StoreType::GoogleStore; }
std::string IAPHelper::StoreName(PlatformContext::StoreType) { return "GooglePlay"; }
void IAPHelper::InitIAP(InitCallback) {}
void IAPHelper::Purchase(const std::string&, PurchaseCallback) {}
void IAPHelper::RestoreAllPurchases(RestoreCallback) {}
void IAPHelper::UpdateServerPrices() {}
void IAPHelper::OpenStore(const std::optional<std::string>&, bool) {}
void IAPHelper::SearchStore(const std::string&) {}
const sdk::Product* IAPHelper::GetProductById(const std::string&) { return nullptr; }
bool IAPHelper::IsValidShopItemId(const std::string&) { return false; }
void IAPHelper::OnInitialized(sdk::StoreController*, sdk::StoreExtensions*) {}
void IAPHelper::OnInitializeFailed(const std::string&) {}
sdk::PurchaseProcessingResult IAPHelper::ProcessPurchase(const sdk::PurchaseEventArgs*) {
    return sdk::PurchaseProcessingResult::Pending;
}
void IAPHelper::OnPurchaseFailed(const sdk::Product*, const std::string&) {}
void IAPHelper::OnDeferred(const sdk::Product*) {}
void IAPHelper::Awake() {}
void IAPHelper::OnTransactionsRestored(bool, RestoreCallback) {}

}  // namespace Larkspire::Store
