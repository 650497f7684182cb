#pragma once
// A scripted purchasing service for tests: the initialisation's answer, each product's metadata,
// each purchase's outcome (success, cancel, a failure reason, deferred, no answer), purchases
// pending at start, and whether the restore works. Answers come after `delayFrames` frames. It
// records the calls it got and which transactions it completed or holds pending.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/store/PurchasingService.h"

namespace sdk {

class RecordingStore : public PurchasingService,
                       public StoreController,
                       public StoreExtensions,
                       public std::enable_shared_from_this<RecordingStore> {
  public:
    struct ProductScript {
        std::string currency = "USD";
        std::string priceText;  // empty: "$" + the price
        double price = 0.99;
        bool available = true;
        bool hasReceipt = false;
        bool known = true;  // false: the store has no such product
    };
    enum class Outcome { Success, Cancel, Fail, Deferred, Never };
    struct Answer {
        Answer(Outcome o = Outcome::Success, std::string r = {}) : outcome(o), reason(std::move(r)) {}
        Outcome outcome;
        std::string reason;  // for Fail
    };
    struct Transaction {
        std::string transactionId;
        std::string id;
    };

    // The script.
    std::optional<std::string> initFailure;  // none: the initialisation succeeds
    bool answerInit = true;                  // false: the initialisation is never answered
    int delayFrames = 1;
    std::map<std::string, ProductScript> productScripts;  // products not named: defaults
    std::vector<Transaction> pendingAtStart;              // reported after each initialisation
    bool restoreSucceeds = true;
    // Answers per product, in order; a product with none left succeeds.
    void Script(const std::string& id, std::vector<Answer> answers);

    // A purchase report at any time (a later frame), as if the store delivered one by itself.
    void ReportPurchase(const std::string& id, const std::string& transactionId);

    // The records.
    std::vector<std::string> calls;      // "Initialize GooglePlay 3", "InitiatePurchase coin_pack_1", ...
    std::vector<std::string> completed;  // transaction ids the store finished
    std::vector<std::string> pending;    // reported and not finished
    std::vector<ProductDefinition> definitions;

    void Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products,
                    const std::string& storeName) override;
    const std::vector<Product>& products() const override { return products_; }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) override;
    void RestoreTransactions(std::function<void(bool)> callback) override;
    void RegisterDeferredListener(std::function<void(const Product&)> listener) override;

    // Products as the last initialisation built them (tests may edit them).
    std::vector<Product>& mutableProducts() { return products_; }

  private:
    void Deliver(const Transaction& t);
    void Respond(const std::string& productId);

    std::weak_ptr<StoreListener> listener_;
    std::vector<Product> products_;
    std::map<std::string, std::deque<Answer>> answers_;
    std::function<void(const Product&)> deferredListener_;
    int serial_ = 0;
};

}  // namespace sdk
