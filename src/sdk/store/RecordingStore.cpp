/*
 * Plays a store from a script and writes down what it was asked. Requests are recorded at once,
 * while their answers are queued through Later and look up the store and the listener again when
 * they run. Initialize has to be answered before a purchase can succeed, because Deliver drops a
 * purchase whose product is not in the built list. A delivered transaction lands in completed or
 * pending by the listener's verdict, and ConfirmPendingPurchase moves it from the second to the
 * first.
 */
#include "sdk/store/RecordingStore.h"

#include <algorithm>

#include "sdk/store/Later.h"

namespace sdk {

// Replaces whatever was left of an earlier script for this product.
void RecordingStore::Script(const std::string& id, std::vector<RecordingStore::Answer> answers) {
    answers_[id] = std::deque<RecordingStore::Answer>(answers.begin(), answers.end());
}

void RecordingStore::Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products,
                                const std::string& storeName) {
    calls.push_back("Initialize " + storeName + " " + std::to_string(products.size()));
    listener_ = std::move(listener);
    definitions = products;
    // The call, the listener and the definitions are already stored here, so a test can check them
    // even when no answer follows.
    if (!answerInit) return;
    // A weak pointer lets the store be destroyed while an answer is queued. It needs the store to
    // be owned by a shared_ptr; otherwise it is empty and the answer is dropped.
    std::weak_ptr<RecordingStore> weak = weak_from_this();
    store_detail::Later(
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            auto listener = self->listener_.lock();
            if (!listener) return;
            // The script is read when the answer runs, so changes made after the call but before
            // that frame still count.
            if (self->initFailure) {
                listener->OnInitializeFailed(*self->initFailure);
                return;
            }
            self->products_.clear();
            for (const ProductDefinition& def : self->definitions) {
                ProductScript script;
                if (auto it = self->productScripts.find(def.id); it != self->productScripts.end())
                    script = it->second;
                // An unknown product is left out of the list, so WithID returns null for it.
                if (!script.known) continue;
                Product p;
                p.definition = def;
                p.metadata.isoCurrencyCode = script.currency;
                p.metadata.localizedPrice = script.price;
                char text[32];
                std::snprintf(text, sizeof text, "$%.2f", script.price);
                // With no price text, a price of 0.99 reads "$0.99".
                p.metadata.localizedPriceString = script.priceText.empty() ? text : script.priceText;
                p.metadata.localizedTitle = def.id;
                p.availableToPurchase = script.available;
                p.hasReceipt = script.hasReceipt;
                if (p.hasReceipt) p.receipt = "recorded:" + def.id;
                self->products_.push_back(std::move(p));
            }
            // The listener gets its controller before the waiting purchases arrive, so it can
            // confirm them.
            listener->OnInitialized(self.get(), self.get());
            for (const Transaction& t : self->pendingAtStart) self->Deliver(t);
        },
        delayFrames);
}

void RecordingStore::InitiatePurchase(const std::string& productId) {
    calls.push_back("InitiatePurchase " + productId);
    Respond(productId);
}

void RecordingStore::Respond(const std::string& productId) {
    RecordingStore::Answer answer;
    auto& queue = answers_[productId];
    // With no scripted answer left, the default Answer stands, which is a success.
    if (!queue.empty()) {
        answer = queue.front();
        queue.pop_front();
    }
    // The scripted Never has been used up by now; the next purchase takes the following answer.
    if (answer.outcome == Outcome::Never) return;
    std::weak_ptr<RecordingStore> weak = weak_from_this();
    store_detail::Later(
        [weak, productId, answer] {
            auto self = weak.lock();
            if (!self) return;
            auto listener = self->listener_.lock();
            if (!listener) return;
            const Product* product = self->WithID(productId);
            switch (answer.outcome) {
                case Outcome::Success:
                    // The number is drawn at delivery, so ids follow the order of the answers: T1,
                    // T2 and so on.
                    self->Deliver({"T" + std::to_string(++self->serial_), productId});
                    break;
                case Outcome::Cancel:
                    listener->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
                    break;
                case Outcome::Fail:
                    listener->OnPurchaseFailed(product, answer.reason);
                    break;
                case Outcome::Deferred:
                    if (product && self->deferredListener_) self->deferredListener_(*product);
                    // Takes the next scripted answer. With Deferred then Fail, the deferred
                    // listener hears first and the failure comes delayFrames later; with Deferred
                    // alone, a success follows. Calling Respond keeps the record at one
                    // InitiatePurchase.
                    self->Respond(productId);  // the final answer follows
                    break;
                case Outcome::Never:
                    break;
            }
        },
        delayFrames);
}

void RecordingStore::ReportPurchase(const std::string& id, const std::string& transactionId) {
    std::weak_ptr<RecordingStore> weak = weak_from_this();
    store_detail::Later(
        [weak, id, transactionId] {
            if (auto self = weak.lock()) self->Deliver({transactionId, id});
        },
        delayFrames);
}

void RecordingStore::Deliver(const Transaction& t) {
    auto listener = listener_.lock();
    const Product* product = WithID(t.id);
    if (!listener || !product) return;
    PurchaseEventArgs e{*product, t.transactionId};
    // The event holds its own copy of the product, so the transaction id does not get into the
    // product list.
    e.purchasedProduct.transactionID = t.transactionId;
    if (listener->ProcessPurchase(&e) == PurchaseProcessingResult::Complete)
        completed.push_back(t.transactionId);
    else if (std::find(pending.begin(), pending.end(), t.transactionId) == pending.end())
        pending.push_back(t.transactionId);
}

void RecordingStore::ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) {
    calls.push_back("ConfirmPendingPurchase " + productId + " " + transactionId);
    auto it = std::find(pending.begin(), pending.end(), transactionId);
    // An id that is not pending shows up in calls but changes neither list.
    if (it == pending.end()) return;
    pending.erase(it);
    completed.push_back(transactionId);
}

void RecordingStore::RestoreTransactions(std::function<void(bool)> callback) {
    calls.push_back("RestoreTransactions");
    std::weak_ptr<RecordingStore> weak = weak_from_this();
    store_detail::Later(
        [weak, callback = std::move(callback)] {
            auto self = weak.lock();
            // Only the scripted verdict is passed on; the products' receipts stay as they are.
            if (self && callback) callback(self->restoreSucceeds);
        },
        delayFrames);
}

void RecordingStore::RegisterDeferredListener(std::function<void(const Product&)> listener) {
    deferredListener_ = std::move(listener);
}

}  // namespace sdk
