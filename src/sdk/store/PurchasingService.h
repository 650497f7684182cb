#pragma once
// The platform's in-app purchasing service as the store bridge reaches it: initialisation with a
// product list, a controller (products with their price metadata, purchase start, confirmation of
// a purchase the game has granted), the extension for the restore of non-consumables, and the
// listener that hears every answer. Answers come on a later frame on the main thread, never
// within the call that asked. A reported purchase stays pending at the store until the listener
// answers Complete or the game confirms it later: a purchase is never forgotten by the store
// before the game has said it granted it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// The platform store's numbering.
enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductDefinition {
    std::string id;               // the catalogue id
    ProductType type = ProductType::Consumable;
    std::string storeSpecificId;  // the id in the chosen store
};

struct ProductMetadata {
    std::string localizedPriceString;  // "$4.99"
    std::string localizedTitle;
    std::string isoCurrencyCode;  // "USD"
    double localizedPrice = 0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionID;
};

// One purchase the store reports: the product bought and the store's transaction id.
struct PurchaseEventArgs {
    Product purchasedProduct;
    std::string transactionID;
};

enum class PurchaseProcessingResult { Complete, Pending };

// The failure reasons, as names.
namespace PurchaseFailureReason {
inline constexpr const char* UserCancelled = "UserCancelled";
inline constexpr const char* PurchasingUnavailable = "PurchasingUnavailable";
inline constexpr const char* ProductUnavailable = "ProductUnavailable";
inline constexpr const char* PaymentDeclined = "PaymentDeclined";
inline constexpr const char* ExistingPurchasePending = "ExistingPurchasePending";
inline constexpr const char* Unknown = "Unknown";
}  // namespace PurchaseFailureReason

namespace InitializationFailureReason {
inline constexpr const char* PurchasingUnavailable = "PurchasingUnavailable";
inline constexpr const char* NoProductsAvailable = "NoProductsAvailable";
inline constexpr const char* AppNotKnown = "AppNotKnown";
}  // namespace InitializationFailureReason

class StoreController {
  public:
    virtual ~StoreController() = default;
    virtual const std::vector<Product>& products() const = 0;
    // The product of a catalogue id; none when the store does not sell it.
    const Product* WithID(const std::string& id) const;
    // Starts the purchase of a product; the answer comes through the listener.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // The game has granted a purchase that ProcessPurchase left pending.
    virtual void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) = 0;
};

class StoreExtensions {
  public:
    virtual ~StoreExtensions() = default;
    // Refreshes the receipts of owned non-consumables; the callback hears whether it worked.
    virtual void RestoreTransactions(std::function<void(bool)> callback) = 0;
    // Told when a purchase waits for someone else's approval (the final answer comes later).
    virtual void RegisterDeferredListener(std::function<void(const Product&)> listener) = 0;
};

class StoreListener {
  public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController* controller, StoreExtensions* extensions) = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    // Also raised after initialisation for every purchase left pending by an earlier run.
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs* e) = 0;
    virtual void OnPurchaseFailed(const Product* product, const std::string& reason) = 0;
};

class PurchasingService {
  public:
    virtual ~PurchasingService() = default;
    // storeName: "GooglePlay", "AppleAppStore" or "AmazonApps". The service keeps the listener
    // weakly: answers for a listener that is gone are dropped (the purchase stays pending).
    virtual void Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products,
                            const std::string& storeName) = 0;

    // The installed service; the game installs the simulated store, tests a recording one.
    static std::shared_ptr<PurchasingService> Current();
    static void Install(std::shared_ptr<PurchasingService> service);
};

}  // namespace sdk
