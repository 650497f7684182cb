#pragma once
// The only code that talks to the platform's purchasing service: it registers the catalogue's shop
// items as products, initialises the service, starts purchases and restores, hears the service's
// answers, fills the catalogue's localised prices and opens the store's pages. Callers hear result
// names (Tillbox::RESULT's, or the service's own failure reasons). One purchase waits at a time,
// and an answer belongs to the product it reports: a report with no request waiting for that
// product is a purchase the player paid for earlier (the app died after the payment), granted
// through the store facade's recovery. The store hears "complete" only once the grant is on disk.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/PlatformContext.h"
#include "sdk/store/PurchasingService.h"

namespace Larkspire::Store {

class IAPHelper : public engine::Component {
  public:
    using InitCallback = std::function<void(const std::string& result)>;
    using PurchaseCallback = std::function<void(const std::string& result, const std::string& transactionId)>;
    using RestoreCallback = std::function<void(const std::string& result, const std::vector<std::string>& ids)>;

    // The bridge, made on first use on an object of its own that survives scene loads.
    static IAPHelper* Instance();
    // Drops the bridge and what it held (tests: a killed process).
    static void Reset();

    static PlatformContext::StoreType StoreType();
    // "AppleAppStore", "AmazonApps" or "GooglePlay".
    static std::string StoreName(PlatformContext::StoreType type);

    void InitIAP(InitCallback callback);
    void Purchase(const std::string& id, PurchaseCallback callback);
    void RestoreAllPurchases(RestoreCallback callback);
    void UpdateServerPrices();
    // Both answer whether a page was handed to the device: false for another store type, an empty
    // keyword or a link the device cannot open.
    bool OpenStore(const std::optional<std::string>& storeParam, bool reviewPage);
    bool SearchStore(const std::string& keyword);
    const sdk::Product* GetProductById(const std::string& id);
    static bool IsValidShopItemId(const std::string& id);

    bool IsInitialized() const { return isInitialized; }
    // The product of the purchase waiting for its answer; empty when none waits.
    const std::string& PendingPurchaseId() const { return pendingPurchaseId; }

    // Listener operations (the service's answers).
    void OnInitialized(sdk::StoreController* controller, sdk::StoreExtensions* extension);
    void OnInitializeFailed(const std::string& reason);
    sdk::PurchaseProcessingResult ProcessPurchase(const sdk::PurchaseEventArgs* e);
    void OnPurchaseFailed(const sdk::Product* product, const std::string& reason);
    void OnDeferred(const sdk::Product* product);

    void Awake() override;
    std::string TypeName() const override { return "IAPHelper"; }

  private:
    void OnTransactionsRestored(bool success, RestoreCallback callback);

    InitCallback initIAPCallback;
    PurchaseCallback processPurchaseCallback;
    std::string pendingPurchaseId;
    sdk::StoreController* storeController = nullptr;
    sdk::StoreExtensions* storeExtension = nullptr;
    std::shared_ptr<sdk::PurchasingService> service;
    std::shared_ptr<sdk::StoreListener> listener;
    bool isInitialized = false;
    bool initRequested = false;
};

}  // namespace Larkspire::Store
