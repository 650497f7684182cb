/*
 * Acts as a store on the local machine, with a purchase sheet and a JSON ledger of pending and
 * completed charges and receipts. A purchase runs from InitiatePurchase through the sheet to
 * Charge, which writes it as pending, then to Report, which asks the listener, and to Complete, at
 * once or after a later confirmation. The ledger is read from disk again for each change, so the
 * file is what counts and the product list only mirrors its receipts. Initialize reports again
 * whatever is still pending. Dies can stop the store between steps to imitate a crash.
 */
#include "sdk/store/SimulatedStore.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/store/Later.h"
#include "sdk/store/StoreSheet.h"

namespace sdk {
namespace {

using nlohmann::ordered_json;

// One malformed entry rejects the whole list. Entries before it are already in out by then, so a
// caller must discard out on false.
bool ReadEntries(const ordered_json& json, std::vector<SimulatedStore::Entry>& out) {
    if (!json.is_array()) return false;
    for (const auto& e : json) {
        if (!e.is_object() || !e.contains("transactionId") || !e.contains("id") ||
            !e["transactionId"].is_string() || !e["id"].is_string())
            return false;
        out.push_back({e["transactionId"].get<std::string>(), e["id"].get<std::string>()});
    }
    return true;
}

ordered_json WriteEntries(const std::vector<SimulatedStore::Entry>& entries) {
    ordered_json out = ordered_json::array();
    for (const auto& e : entries) out.push_back({{"transactionId", e.transactionId}, {"id", e.id}});
    return out;
}

// The ledger from its text; none when it does not have the ledger's shape.
std::optional<SimulatedStore::Ledger> ParseLedger(const std::string& text) {
    // Parsing without exceptions gives a discarded value for broken text, which is not an object
    // and so fails the next check.
    auto json = ordered_json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    SimulatedStore::Ledger ledger;
    // The lambda returns a reference, so the fallback must outlive its call. A missing member
    // counts as an empty list: the text "{}" is a valid, empty ledger.
    static const ordered_json empty = ordered_json::array();
    auto member = [&](const char* name) -> const ordered_json& {
        auto it = json.find(name);
        return it == json.end() ? empty : *it;
    };
    if (!ReadEntries(member("pending"), ledger.pending) || !ReadEntries(member("completed"), ledger.completed))
        return std::nullopt;
    const ordered_json& receipts = member("receipts");
    if (!receipts.is_array()) return std::nullopt;
    for (const auto& r : receipts) {
        if (!r.is_string()) return std::nullopt;
        ledger.receipts.push_back(r.get<std::string>());
    }
    return ledger;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

SimulatedStore::SimulatedStore(Catalog catalog, std::optional<std::filesystem::path> ledger)
    : catalog_(std::move(catalog)), ledgerPath_(std::move(ledger)) {}

std::filesystem::path SimulatedStore::LedgerPath() const {
    return ledgerPath_ ? *ledgerPath_ : engine::DataFolder::Path() / kLedgerFile;
}

// For reading only: an unreadable file counts as empty and stays where it is, whereas LoadLedger
// moves it aside.
SimulatedStore::Ledger SimulatedStore::ReadLedger() const {
    auto text = engine::Files::ReadText(LedgerPath());
    if (!text) return {};
    return ParseLedger(*text).value_or(Ledger{});
}

SimulatedStore::Ledger SimulatedStore::LoadLedger() {
    const std::filesystem::path ledgerPath = LedgerPath();
    // No file yet is the normal first start, not an error.
    if (!engine::Files::Exists(ledgerPath)) return {};
    std::string why;
    auto text = engine::Files::ReadText(ledgerPath, &why);
    std::optional<Ledger> ledger = text ? ParseLedger(*text) : std::nullopt;
    if (ledger) return *ledger;
    // Kept for inspection: the purchases it lists are not forgotten by a silent overwrite.
    std::filesystem::path bad = ledgerPath;
    // Appends to the whole name, so a.json becomes a.json.bad.
    bad += ".bad";
    std::error_code ec;
    // The error_code form keeps a failed rename from throwing; the failure goes into the log line
    // instead.
    std::filesystem::rename(ledgerPath, bad, ec);
    engine::Log::Error("SimulatedStore: " + ledgerPath.string() + " is unreadable" +
                       (why.empty() ? "" : " (" + why + ")") + "; kept as " + bad.string() +
                       (ec ? " failed: " + ec.message() : "") + ", a new ledger is started");
    return {};
}

// On false the change is not stored, and the caller must not act as if it were.
bool SimulatedStore::WriteLedger(const Ledger& ledger) {
    ordered_json json;
    json["pending"] = WriteEntries(ledger.pending);
    json["completed"] = WriteEntries(ledger.completed);
    json["receipts"] = ledger.receipts;
    std::string why;
    if (engine::Files::WriteAtomic(LedgerPath(), json.dump(2) + "\n", &why)) return true;
    engine::Log::Error("SimulatedStore: cannot write " + LedgerPath().string() + ": " + why);
    return false;
}

// The pointer is good until Initialize rebuilds the list, which is why delayed answers carry the
// id and search again.
Product* SimulatedStore::Find(const std::string& id) {
    for (Product& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

bool SimulatedStore::Dies(Step step) {
    // With killAt_ at AfterCharge, the BeforeCharge check returns false and the AfterCharge check
    // sets killed_ and returns true. From then on every step returns true, and the warning is
    // logged once.
    if (killed_ || killAt_ != step) return killed_;
    killed_ = true;
    engine::Log::Warning("SimulatedStore: the process dies here (test)");
    return true;
}

void SimulatedStore::Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products,
                                const std::string& storeName) {
    listener_ = std::move(listener);
    std::weak_ptr<SimulatedStore> weak = weak_from_this();
    store_detail::Later([weak, products = std::move(products), storeName] {
        auto self = weak.lock();
        if (!self || self->killed_) return;
        auto listener = self->listener_.lock();
        if (!listener) return;
        // This return comes before initialized_ is set, so after a first start with no products,
        // purchases are still refused as PurchasingUnavailable.
        if (products.empty()) {
            listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        const auto settings = engine::Resources::LoadSettings("SimulatedStore");
        // Missing or misshapen settings become an empty object, so the lookup for each product
        // needs no further check.
        const auto overrides = settings.contains("products") && settings["products"].is_object()
                                   ? settings["products"]
                                   : ordered_json::object();
        // This copy supplies the receipts below and then the list of purchases to report.
        // Completing one rewrites the file but leaves the copy alone, so the loop at the end stays
        // valid.
        Ledger ledger = self->LoadLedger();
        self->products_.clear();
        for (const ProductDefinition& def : products) {
            Product p;
            p.definition = def;
            // A product the catalogue does not know is still listed, with its id as title and a
            // price of "$0".
            std::optional<CatalogEntry> entry = self->catalog_ ? self->catalog_(def.id) : std::nullopt;
            const std::string price = entry ? entry->price : "0";
            p.metadata.localizedTitle = entry ? entry->name : def.id;
            p.metadata.isoCurrencyCode = "USD";
            p.metadata.localizedPriceString = "$" + price;
            // A catalogue price of "4.99" gives the text "$4.99" and the number 4.99. The override
            // below can replace the text but not the number.
            p.metadata.localizedPrice = std::strtod(price.c_str(), nullptr);
            if (auto it = overrides.find(def.id); it != overrides.end() && it->is_object()) {
                if (it->contains("currency") && (*it)["currency"].is_string())
                    p.metadata.isoCurrencyCode = (*it)["currency"].get<std::string>();
                if (it->contains("priceText") && (*it)["priceText"].is_string())
                    p.metadata.localizedPriceString = (*it)["priceText"].get<std::string>();
                if (it->contains("available") && (*it)["available"].is_boolean())
                    p.availableToPurchase = (*it)["available"].get<bool>();
            }
            // A consumable does not show a receipt, even if the ledger lists its id.
            p.hasReceipt = def.type != ProductType::Consumable && Contains(ledger.receipts, def.id);
            if (p.hasReceipt) p.receipt = "simulated:" + def.id;
            self->products_.push_back(std::move(p));
        }
        // Set before the listener is told, so that it can start a purchase from within
        // OnInitialized without being refused.
        self->initialized_ = true;
        engine::Log::Info("SimulatedStore: " + std::to_string(self->products_.size()) + " products for " +
                          storeName + ", " + std::to_string(ledger.pending.size()) + " purchases pending");
        listener->OnInitialized(self.get(), self.get());
        // Purchases charged but never confirmed (the app died on the way) are reported again.
        for (const Entry& entry : ledger.pending) {
            // The report before may have ended the store at AfterReport; the remaining purchases
            // then wait on disk for the next start.
            if (self->killed_) return;
            self->Report(entry);
        }
    });
}

void SimulatedStore::InitiatePurchase(const std::string& productId) {
    std::weak_ptr<SimulatedStore> weak = weak_from_this();
    Product* product = Find(productId);
    // Refusals go through Later as well, so the caller never hears one inside its own call. The
    // reason is kept as a bare pointer, which works because the reasons passed here are constants
    // that live as long as the program.
    auto fail = [weak, productId](const char* reason) {
        store_detail::Later([weak, productId, reason] {
            auto self = weak.lock();
            if (!self || self->killed_) return;
            if (auto listener = self->listener_.lock()) listener->OnPurchaseFailed(self->Find(productId), reason);
        });
    };
    if (!initialized_) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (!product || !product->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
    if (purchasing_) return fail(PurchaseFailureReason::ExistingPurchasePending);
    // Holds from here until the sheet's answer is handled, so a second purchase started meanwhile
    // fails with ExistingPurchasePending.
    purchasing_ = true;
    StoreSheet::Show(product->metadata.localizedTitle, product->metadata.localizedPriceString,
                     [weak, productId](bool buy) {
                         // The sheet answers on the frame of the press; the store on the next.
                         store_detail::Later([weak, productId, buy] {
                             auto self = weak.lock();
                             if (!self || self->killed_) return;
                             // Cleared before the charge, so a listener can start the next
                             // purchase while it processes this one.
                             self->purchasing_ = false;
                             if (buy) {
                                 self->Charge(productId);
                             } else if (auto listener = self->listener_.lock()) {
                                 listener->OnPurchaseFailed(self->Find(productId),
                                                            PurchaseFailureReason::UserCancelled);
                             }
                         });
                     });
}

std::string SimulatedStore::NewTransactionId(const Ledger& ledger) {
    // Unique across runs and across a lost ledger, so a new charge never meets an old grant's id.
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves. They print as 16 hex digits, which with
    // the terminator need the 17 characters below.
    const unsigned long long salt = (static_cast<unsigned long long>(device()) << 32) | device();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", salt);
    // With 2 pending and 3 completed purchases the id starts with "sim-6-". The count alone would
    // start over with a new ledger; the random part keeps ids apart.
    return "sim-" + std::to_string(ledger.pending.size() + ledger.completed.size() + 1) + "-" + hex;
}

void SimulatedStore::Charge(const std::string& productId) {
    // Dying here leaves no trace on disk, so the purchase never took place.
    if (Dies(Step::BeforeCharge)) return;
    Ledger ledger = LoadLedger();
    Entry entry{NewTransactionId(ledger), productId};
    ledger.pending.push_back(entry);
    // The charge is on disk before anyone hears of it; a charge that cannot be recorded is refused.
    if (!WriteLedger(ledger)) {
        if (auto listener = listener_.lock())
            listener->OnPurchaseFailed(Find(productId), PurchaseFailureReason::PaymentDeclined);
        return;
    }
    engine::Log::Info("SimulatedStore: charged " + productId + " as " + entry.transactionId);
    // Dying here leaves a recorded charge nobody has heard of; the next Initialize reports it.
    if (Dies(Step::AfterCharge)) return;
    Report(entry);
}

// The same transaction can be reported more than once across runs, so a listener has to recognise
// an id it has already granted. An entry without a listener or product stays in the ledger, and a
// later start that sells the product can deliver it.
void SimulatedStore::Report(const Entry& entry) {
    auto listener = listener_.lock();
    Product* product = Find(entry.id);
    if (!listener || !product) {
        engine::Log::Warning("SimulatedStore: pending purchase " + entry.transactionId + " of " + entry.id +
                             " has no product; it stays pending");
        return;
    }
    PurchaseEventArgs e{*product, entry.transactionId};
    e.purchasedProduct.transactionID = entry.transactionId;
    const PurchaseProcessingResult result = listener->ProcessPurchase(&e);
    // The listener may have granted the purchase by now, but the ledger still has it as pending.
    // This is the case that brings a second report of the same id.
    if (Dies(Step::AfterReport)) return;
    // After a Pending answer nothing is written; the entry waits for ConfirmPendingPurchase.
    if (result == PurchaseProcessingResult::Complete) Complete(entry.id, entry.transactionId);
}

void SimulatedStore::ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) {
    if (killed_) return;
    Complete(productId, transactionId);
}

void SimulatedStore::Complete(const std::string& productId, const std::string& transactionId) {
    // Read afresh because the listener may have confirmed other purchases since the charge, and
    // writing an older copy would undo them.
    Ledger ledger = LoadLedger();
    auto it = std::find_if(ledger.pending.begin(), ledger.pending.end(),
                           [&](const Entry& e) { return e.transactionId == transactionId; });
    // A second completion of the same transaction ends here, with the ledger unchanged.
    if (it == ledger.pending.end()) {
        engine::Log::Warning("SimulatedStore: no pending purchase " + transactionId + " to complete");
        return;
    }
    // Copied before the erase, which invalidates the iterator.
    ledger.completed.push_back(*it);
    ledger.pending.erase(it);
    Product* product = Find(productId);
    const bool lasting = product && product->definition.type != ProductType::Consumable;
    // One receipt per product is enough, however many transactions bought it.
    if (lasting && !Contains(ledger.receipts, productId)) ledger.receipts.push_back(productId);
    if (!WriteLedger(ledger)) return;  // still pending on disk: reported again at the next start
    // The product shows its receipt only after the write succeeded, so memory does not claim
    // ownership that the disk lacks.
    if (lasting) {
        product->hasReceipt = true;
        product->receipt = "simulated:" + productId;
    }
}

void SimulatedStore::RestoreTransactions(std::function<void(bool)> callback) {
    std::weak_ptr<SimulatedStore> weak = weak_from_this();
    store_detail::Later([weak, callback = std::move(callback)] {
        auto self = weak.lock();
        if (!self || self->killed_) return;
        const Ledger ledger = self->ReadLedger();
        // Receipts are set from the ledger in both directions: a product listed there gains one,
        // and a product not listed loses the one it showed.
        for (Product& p : self->products_) {
            p.hasReceipt = p.definition.type != ProductType::Consumable && Contains(ledger.receipts, p.definition.id);
            p.receipt = p.hasReceipt ? "simulated:" + p.definition.id : "";
        }
        if (callback) callback(true);
    });
}

void SimulatedStore::RegisterDeferredListener(std::function<void(const Product&)> listener) {
    deferredListener_ = std::move(listener);
}

}  // namespace sdk
