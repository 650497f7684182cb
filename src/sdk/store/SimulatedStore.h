#pragma once
// The desktop's purchasing service: it sells the game's catalogue after a confirmation on the
// "StoreSheet" card. Prices come from the catalogue ("USD", "$" + price) unless
// assets/settings/SimulatedStore.json sets a product's "currency", "priceText" or "available".
// Its ledger is store.json in the data folder:
//   {"pending":[{"transactionId","id"}],"completed":[{"transactionId","id"}],"receipts":[ids]}
// A charge is written to "pending" before the purchase is reported; it moves to "completed" (and
// a non-consumable's id to "receipts") only when the game answers Complete or confirms it later,
// so every initialisation reports the pending ones again. Each write goes through a temporary
// file and a rename; an unreadable ledger is kept as store.json.bad, with an error, and a new one
// started.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/store/PurchasingService.h"

namespace sdk {

class SimulatedStore : public PurchasingService,
                       public StoreController,
                       public StoreExtensions,
                       public std::enable_shared_from_this<SimulatedStore> {
  public:
    static constexpr const char* kLedgerFile = "store.json";

    // What the store reads of the game's catalogue for a product id: its name and its price in
    // US dollars ("4.99"); none for an id the catalogue lacks.
    struct CatalogEntry {
        std::string name;
        std::string price;
    };
    using Catalog = std::function<std::optional<CatalogEntry>(const std::string& id)>;

    // The points where a test lets the process die: nothing after the point runs.
    enum class Step { None, BeforeCharge, AfterCharge, AfterReport };

    // The ledger in the data folder unless a path is given.
    explicit SimulatedStore(Catalog catalog, std::optional<std::filesystem::path> ledger = std::nullopt);

    void Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products,
                    const std::string& storeName) override;

    const std::vector<Product>& products() const override { return products_; }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) override;

    void RestoreTransactions(std::function<void(bool)> callback) override;
    void RegisterDeferredListener(std::function<void(const Product&)> listener) override;

    // Tests: the process dies at that step of the next purchase.
    void KillAt(Step step) { killAt_ = step; }
    bool Killed() const { return killed_; }

    struct Entry {
        std::string transactionId;
        std::string id;
    };
    struct Ledger {
        std::vector<Entry> pending;
        std::vector<Entry> completed;
        std::vector<std::string> receipts;
    };
    // The ledger as it is on disk now (an unreadable one answers empty).
    Ledger ReadLedger() const;
    // The given ledger, else store.json in the data folder as it is now.
    std::filesystem::path LedgerPath() const;

  private:
    Ledger LoadLedger();
    bool WriteLedger(const Ledger& ledger);
    void Charge(const std::string& productId);
    void Report(const Entry& entry);
    void Complete(const std::string& productId, const std::string& transactionId);
    Product* Find(const std::string& id);
    std::string NewTransactionId(const Ledger& ledger);
    bool Dies(Step step);

    Catalog catalog_;
    std::optional<std::filesystem::path> ledgerPath_;
    std::weak_ptr<StoreListener> listener_;
    std::vector<Product> products_;
    std::function<void(const Product&)> deferredListener_;
    bool initialized_ = false;
    bool purchasing_ = false;
    bool killed_ = false;
    Step killAt_ = Step::None;
};

}  // namespace sdk
