/*
 * Turns calls from the game into requests to the purchasing service and brings the answers back
 * through a Listener to the one live component. InitIAP must succeed first: OnInitialized delivers
 * the controller and extensions that purchases, product lookups, prices and restores work with.
 * Purchase parks one callback with its product id, and ProcessPurchase or OnPurchaseFailed takes
 * both out again. Whether a purchase is confirmed to the store depends on Tillbox's record of the
 * saved grant, not on what the callback did. Shop items are looked up in TillboxContext at each
 * use, so without a context every id counts as invalid.
 */
#include "metagame/IAPHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "metagame/Tillbox.h"
#include "metagame/TillboxContext.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "sdk/store/SimulatedStore.h"
#include "services/FirebaseAnalyticsHelper.h"

namespace Larkspire::Store {
namespace {

using Larkspire::Diagnostics::Debugger;

// Hands the service's answers to the bridge while it lives; the service holds it weakly.
class Listener : public sdk::StoreListener {
  public:
    explicit Listener(IAPHelper* helper) : helper_(helper) {}
    void OnInitialized(sdk::StoreController* controller, sdk::StoreExtensions* extensions) override {
        if (auto* h = helper_.get_if()) h->OnInitialized(controller, extensions);
    }
    void OnInitializeFailed(const std::string& reason) override {
        if (auto* h = helper_.get_if()) h->OnInitializeFailed(reason);
    }
    sdk::PurchaseProcessingResult ProcessPurchase(const sdk::PurchaseEventArgs* e) override {
        // With the bridge gone nobody can grant the purchase, so the answer is Pending and the
        // store keeps it to report again.
        auto* h = helper_.get_if();
        return h ? h->ProcessPurchase(e) : sdk::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const sdk::Product* product, const std::string& reason) override {
        if (auto* h = helper_.get_if()) h->OnPurchaseFailed(product, reason);
    }

  private:
    // Tested through get_if before each forward, because the service may still answer after the
    // component has been destroyed.
    engine::Ref<IAPHelper> helper_;
};

// The one record of the live bridge, written by Awake and cleared by Reset. Being a local static,
// it is built at first use, whatever the order of start-up.
engine::Ref<IAPHelper>& Live() {
    static engine::Ref<IAPHelper> live;
    return live;
}

// Returns a reference, so the case without a context needs a list that outlives the call: the
// static empty one.
const std::deque<Larkspire::ShopItem>& ShopItems() {
    static const std::deque<Larkspire::ShopItem> none;
    const TillboxContext* context = TillboxContext::Instance();
    return context ? context->shopItems : none;
}

// Null without a context or when the lookup finds nothing, so callers test it. The pointer is not
// const because UpdateServerPrices writes the price through it.
Larkspire::ShopItem* ShopItemOf(const std::string& id) {
    TillboxContext* context = TillboxContext::Instance();
    return context ? context->GetShopItemByID(id) : nullptr;
}

}  // namespace

// Null when no engine exists, so callers must be ready for that. Otherwise the new component
// registers itself in Awake, and later calls find it through Live().
IAPHelper* IAPHelper::Instance() {
    if (IAPHelper* live = Live().get_if()) return live;
    if (!engine::Engine::Exists()) return nullptr;
    auto object = engine::GameObject::Create("IAPHelper");
    engine::Engine::Get().DontDestroyOnLoad(object.get());
    return object->AddComponent<IAPHelper>();
}

// The parked callbacks are dropped without being called. Releasing the listener cuts the service
// off, since this component holds the owning pointer to it.
void IAPHelper::Reset() {
    if (IAPHelper* live = Live().get_if()) {
        live->initIAPCallback = nullptr;
        live->processPurchaseCallback = nullptr;
        live->listener.reset();
        engine::GameObject::Destroy(&live->gameObject());
    }
    // Cleared by hand so that the next Instance() makes a new bridge and does not depend on when
    // the destroyed object really goes.
    Live() = nullptr;
}

// Recording and keeping the object here as well covers a component that was added by some way
// other than Instance().
void IAPHelper::Awake() {
    engine::Log::Info("IAPHelper: created");
    Live() = engine::Ref<IAPHelper>(this);
    engine::Log::Info("IAPHelper: kept across scene loads");
    engine::Engine::Get().DontDestroyOnLoad(&gameObject());
}

// GoogleStore is the fallback without a context, so the store-specific branches below take the
// Google path then.
PlatformContext::StoreType IAPHelper::StoreType() {
    const PlatformContext* context = PlatformContext::Instance();
    return context ? context->storeType : PlatformContext::StoreType::GoogleStore;
}

std::string IAPHelper::StoreName(PlatformContext::StoreType type) {
    switch (type) {
        case PlatformContext::StoreType::AppleStore:
            return "AppleAppStore";
        case PlatformContext::StoreType::AmazonStore:
            return "AmazonApps";
        default:
            return "GooglePlay";
    }
}

// The callback hears one result. A call made while another is under way is answered
// AlreadyOnProccess at once and its callback is not kept, so it will not hear how the first one
// ends.
void IAPHelper::InitIAP(InitCallback callback) {
    if (isInitialized) {
        Debugger::Log("IAPHelper.InitIAP - already initialized");
        Platform::SafeCallback(callback, std::string(ToString(RESULT::success)));
        return;
    }
    if (initRequested) {
        Debugger::Log("IAPHelper.InitIAP - initializing");
        Platform::SafeCallback(callback, std::string(ToString(RESULT::AlreadyOnProccess)));
        return;
    }
    initRequested = true;
    Debugger::Log("IAPHelper.InitIAP");
    const std::string storeName = StoreName(StoreType());
    std::vector<sdk::ProductDefinition> products;
    // The shop item's id becomes the product id, which is why ShopItemOf(product.definition.id)
    // finds the item again later; productId is the store's own name for it. The type is cast by
    // number, so both enums must keep the same values in the same order.
    for (const Larkspire::ShopItem& item : ShopItems())
        products.push_back({item.id, static_cast<sdk::ProductType>(static_cast<int>(item.productType)), item.productId});
    // Stored before Initialize is called, because a service may answer from inside that call.
    initIAPCallback = std::move(callback);
    service = sdk::PurchasingService::Current();
    if (!service) {
        // The desktop sells from the catalogue through the simulated store.
        service = std::make_shared<sdk::SimulatedStore>(
            [](const std::string& id) -> std::optional<sdk::SimulatedStore::CatalogEntry> {
                // Looked up when the store asks, not copied at set-up, so name and price come from
                // the catalogue as it stands at that moment.
                const Larkspire::ShopItem* item = ShopItemOf(id);
                if (!item) return std::nullopt;
                return sdk::SimulatedStore::CatalogEntry{item->name, item->price};
            });
        sdk::PurchasingService::Install(service);
    }
    // This member keeps the listener alive, as the service has only a weak hold on it; a local
    // variable here would lose the answers. A retry after a failure replaces it.
    listener = std::make_shared<Listener>(this);
    service->Initialize(listener, std::move(products), storeName);
}

void IAPHelper::OnInitialized(sdk::StoreController* controller, sdk::StoreExtensions* extension) {
    Debugger::Assert(controller != nullptr, "IAPHelper.OnInitialized - controller is null");
    Debugger::Assert(extension != nullptr, "IAPHelper.OnInitialized - extension is null");
    Debugger::Log("IAPHelper.OnInitialized");
    storeController = controller;
    storeExtension = extension;
    if (storeExtension) {
        // The service may keep this lambda longer than the component lives, so it captures a Ref
        // and tests it instead of capturing this.
        engine::Ref<IAPHelper> self(this);
        storeExtension->RegisterDeferredListener([self](const sdk::Product& product) {
            if (auto* h = self.get_if()) h->OnDeferred(&product);
        });
    }
    // Both flags change before the callback runs, so a callback that starts a purchase straight
    // away is not refused as Uninitialized.
    isInitialized = true;
    initRequested = false;
    FirebaseAnalyticsHelper::logEvent("IAPHelper.Initialized", {engine::Value("success")});
    // Moved out and cleared first, so the member is already empty if the callback calls back into
    // this class. The explicit nullptr matters: a moved-from std::function is not guaranteed to be
    // empty.
    InitCallback callback = std::move(initIAPCallback);
    initIAPCallback = nullptr;
    Platform::SafeCallback(callback, std::string(ToString(RESULT::success)));
    if (StoreType() == PlatformContext::StoreType::GoogleStore) Tillbox::RestoreAllPurchases(nullptr);
    // Runs after the init callback, so prices read inside that callback are still those from
    // before this refresh.
    UpdateServerPrices();
}

void IAPHelper::OnInitializeFailed(const std::string& reason) {
    Debugger::Log("IAPHelper.OnInitializeFailed - error : " + reason);
    // With initRequested cleared and isInitialized still false, InitIAP can be called again, even
    // from within the callback below.
    initRequested = false;
    InitCallback callback = std::move(initIAPCallback);
    initIAPCallback = nullptr;
    Platform::SafeCallback(callback, reason);
}

void IAPHelper::UpdateServerPrices() {
    if (!storeController) {
        Debugger::Assert(false, "IAPHelper.UpdateServerPrices::storeController is null");
        return;
    }
    // Goes by the service's products, not the catalogue: an item the service does not list keeps
    // the price it had, and a product without an item is skipped.
    for (const sdk::Product& product : storeController->products()) {
        Larkspire::ShopItem* item = ShopItemOf(product.definition.id);
        if (!item) {
            Debugger::Assert(false, "IAPHelper.UpdateServerPrices::Null sItem by id-" + product.definition.id);
            continue;
        }
        // Code and price are joined by a space: "USD" and "$1.99" give "USD $1.99".
        item->SetServerPrice(product.metadata.isoCurrencyCode + " " + product.metadata.localizedPriceString);
    }
}

bool IAPHelper::IsValidShopItemId(const std::string& id) {
    if (id.empty()) {
        Debugger::Log("IAPHelper.IsValidId - id is null");
        return false;
    }
    if (!ShopItemOf(id)) {
        Debugger::Log("IAPHelper.GetProductById - " + id + " isn't in ShopItemList");
        return false;
    }
    return true;
}

// Checks run from the id, through the state of the service, to the product and the waiting
// request. Each refusal returns before the members are written, so a purchase already waiting
// keeps its callback and id.
void IAPHelper::Purchase(const std::string& id, PurchaseCallback callback) {
    // Holds the callback by reference, so it may be used only until the callback is moved into the
    // member below.
    auto answer = [&callback](RESULT result) { Platform::SafeCallback(callback, std::string(ToString(result)), std::string()); };
    if (!IsValidShopItemId(id)) {
        Debugger::Assert(false, "IAPHelper.Purchase - id isn't valid");
        return answer(RESULT::InvalidId);
    }
    if (!callback) {
        Debugger::Assert(false, "IAPHelper.Purchase - callback is null");
        return;
    }
    if (!isInitialized || !storeController) {
        Debugger::Log("IAPHelper.Purchase - IAPHelper.Instance hasn't initialized");
        return answer(RESULT::Uninitialized);
    }
    // An id can be in the catalogue and still be unknown to the service, hence a second check
    // after IsValidShopItemId.
    const sdk::Product* product = storeController->WithID(id);
    if (!product) {
        Debugger::Assert(false, "IAPHelper.Purchase - product obtained by " + id + " is null");
        return answer(RESULT::NullProduct);
    }
    if (!product->availableToPurchase) {
        Debugger::Log("IAPHelper.Purchase - availableToPurchase of product obtained by " + id + " is false");
        return answer(RESULT::UnavailableProduct);
    }
    // One purchase at a time: a second one would take the first one's answer.
    if (processPurchaseCallback) {
        Debugger::Log("IAPHelper.Purchase - " + pendingPurchaseId + " is waiting for its answer");
        return answer(RESULT::AlreadyOnProccess);
    }
    Debugger::Log("IAPHelper.Purchase - try purchasing - id : " + product->definition.id);
    // Callback and id must be in place before InitiatePurchase: if the store answers inside that
    // call, ProcessPurchase compares the id to find the requester.
    processPurchaseCallback = std::move(callback);
    pendingPurchaseId = id;
    storeController->InitiatePurchase(id);
}

sdk::PurchaseProcessingResult IAPHelper::ProcessPurchase(const sdk::PurchaseEventArgs* e) {
    // Without an event there is no id to match, so the waiting requester is told and released.
    // Pending is returned because no purchase can be confirmed.
    if (!e) {
        Debugger::Assert(false, "IAPHelper.ProcessPurchase - PurchaseEventArgs is null");
        Platform::SafeCallback(processPurchaseCallback, std::string(ToString(RESULT::NullPurchaseEventArgs)),
                               std::string());
        processPurchaseCallback = nullptr;
        pendingPurchaseId.clear();
        return sdk::PurchaseProcessingResult::Pending;
    }
    const sdk::Product& product = e->purchasedProduct;
    // A reference into the event, not a copy, so it is good only as long as the event is.
    const std::string& id = product.definition.id;
    Debugger::Log("IAPHelper.ProcessPurchase - id : " + id);
    FirebaseAnalyticsHelper::LogTransaction(id, product.metadata.localizedPrice, product.metadata.isoCurrencyCode,
                                            e->transactionID);
    char line[512];
    // snprintf stops at 511 characters and a terminator, so very long ids are cut in the log line
    // only; the grant below uses the full strings.
    std::snprintf(line, sizeof line,
                  "IAPHelper.ProcessPurchase - productID : %s, localizedPrice : %g, isoCurrencyCode : %s, "
                  "transactionID : %s",
                  id.c_str(), product.metadata.localizedPrice, product.metadata.isoCurrencyCode.c_str(),
                  e->transactionID.c_str());
    Debugger::Log(line);

    // The answer belongs to the product reported: a report for another product, or with nothing
    // waiting, is a purchase paid for earlier (the app died after the payment).
    if (processPurchaseCallback && pendingPurchaseId == id) {
        // With "a" waiting, a report for "a" lands here, while a report for "b" leaves "a" waiting
        // and goes on to the recovery below. The members are emptied before the call so that the
        // callback can start another purchase.
        PurchaseCallback callback = std::move(processPurchaseCallback);
        processPurchaseCallback = nullptr;
        pendingPurchaseId.clear();
        // The requester is expected to grant before it returns: the saved grant is checked right
        // afterwards, and Recover steps in if there is none.
        callback(ToString(RESULT::success), e->transactionID);
    }
    // Unrequested, a requester that did not grant it, or a grant of an earlier run reported again:
    // the one grant function grants at most once and saves.
    if (!Tillbox::IsGrantSaved(e->transactionID)) Tillbox::Recover(id, e->transactionID);
    // The store forgets the purchase only once its grant is on disk; else it reports it again at
    // the next start, and the game confirms it when a later save gets through.
    if (Tillbox::IsGrantSaved(e->transactionID)) return sdk::PurchaseProcessingResult::Complete;
    engine::Log::Warning("IAPHelper.ProcessPurchase - " + id + " is left pending: its grant is not saved");
    return sdk::PurchaseProcessingResult::Pending;
}

void IAPHelper::OnPurchaseFailed(const sdk::Product* product, const std::string& reason) {
    // Taken out before anything is reported, so the callback can start a new purchase. The
    // service's reason is passed on as the result, with an empty transaction id.
    PurchaseCallback callback = std::move(processPurchaseCallback);
    processPurchaseCallback = nullptr;
    pendingPurchaseId.clear();
    if (!product) {
        Debugger::Assert(false, "IAPHelper.OnPurchaseFailed - product is null");
        Platform::SafeCallback(callback, std::string(ToString(RESULT::NullProduct)), std::string());
        return;
    }
    Debugger::Log("IAPHelper.OnPurchaseFailed - " + product->definition.id + ", reason " + reason);
    Platform::SafeCallback(callback, reason, std::string());
}

// Only logs. The waiting callback and id stay, so further purchases are answered AlreadyOnProccess
// until a success or a failure is reported.
void IAPHelper::OnDeferred(const sdk::Product* product) {
    if (!product) {
        Debugger::Assert(false, "IAPHelper.OnDeferred - item is null");
        return;
    }
    Debugger::Log("IAPHelper.OnDeferred - Purchase deferred : " + product->definition.id);
}

void IAPHelper::RestoreAllPurchases(RestoreCallback callback) {
    if (!callback) {
        Debugger::Assert(false, "IAPHelper.RestoreAllPurchases - callback is null");
        return;
    }
    if (!isInitialized || !storeExtension) {
        Debugger::Log("IAPHelper.RestoreAllPurchases - IAPHelper.Instance hasn't initialized");
        callback(ToString(RESULT::Uninitialized), {});
        return;
    }
    const auto type = StoreType();
    if (type != PlatformContext::StoreType::AppleStore && type != PlatformContext::StoreType::GoogleStore) return;
    engine::Ref<IAPHelper> self(this);
    // The answer may come after this method has returned, so the lambda owns a copy of the
    // callback and reaches the bridge through a Ref.
    storeExtension->RestoreTransactions([self, callback](bool success) {
        if (!success) {
            callback(ToString(RESULT::FailRestoreTransactions), {});
            return;
        }
        if (auto* h = self.get_if()) h->OnTransactionsRestored(true, callback);
    });
}

void IAPHelper::OnTransactionsRestored(bool, RestoreCallback callback) {
    if (!callback) {
        Debugger::Assert(false, "IAPHelper.OnTransactionsRestored - callback is null");
        return;
    }
    std::vector<std::string> restored;
    if (storeController) {
        for (const sdk::Product& product : storeController->products()) {
            // Consumables are used up when granted, so only lasting products with a receipt are
            // restored.
            if (product.definition.type == sdk::ProductType::Consumable || !product.hasReceipt) continue;
            const std::string& id = product.definition.id;
            // The id is listed before the wallet is looked at, so the caller also hears of
            // subscriptions, items already owned and products without a shop item.
            restored.push_back(id);
            Debugger::Log("IAPHelper.OnTransactionsRestored::product.definition.id : " + id);
            if (product.definition.type == sdk::ProductType::NonConsumable) {
                const Larkspire::ShopItem* item = ShopItemOf(id);
                if (!item) {
                    Debugger::Log("IAPHelper.OnTransactionsRestored:: Null sItem");
                    continue;
                }
                if (item->rewards.empty()) {
                    Debugger::Log("IAPHelper.OnTransactionsRestored:: Null rewards in sItem obtained by " + id);
                    continue;
                }
                // The first reward decides for the whole item. It counts as missing when the
                // wallet has none, has zero, or has a finite count where the reward is infinite. A
                // reward of 3 with 1 owned is not granted again, while an infinite reward with 1
                // owned is.
                const auto& package = item->rewards.front();
                const Larkspire::InventoryItem* owned = Larkspire::Wallet::Get(package.itemId);
                if (!owned || owned->count == 0 ||
                    (Larkspire::InventoryItem::IsInfinite(package.count) && !owned->IsInfinite())) {
                    Debugger::Log("IAPHelper.OnTransactionsRestored... Restoring : " + item->name);
                    Larkspire::Wallet::Gain(*item, "restore", 0);
                }
            }
            Debugger::Log("IAPHelper.OnTransactionsRestored - storeSpecificId : " + product.definition.storeSpecificId);
        }
    }
    // One save after the loop covers all the gains, and it comes before the callback reports
    // success.
    Larkspire::Wallet::Save();
    // A restored bundle's hours, like a bought one's, run on the infinite-lives timer.
    Tillbox::ConvertHeartTime();
    callback(ToString(RESULT::success), restored);
}

namespace {
// The desktop opens only web links: a store link it cannot open would leave the app in place.
bool OpenLink(const std::string& url) {
    // Asking CanOpenURL first lets the false result reach the caller, who can then tell the player
    // or try something else.
    auto bridge = NativeInterface::Bridge();
    if (!bridge || !bridge->CanOpenURL(url)) {
        Debugger::LogWarning("IAPHelper : the device cannot open " + url);
        return false;
    }
    bridge->OpenURL(url);
    return true;
}
}  // namespace

bool IAPHelper::OpenStore(const std::optional<std::string>& storeParam, bool reviewPage) {
    Debugger::Log("IAPHelper.OpenStore");
    const auto type = StoreType();
    std::string url;
    if (type == PlatformContext::StoreType::GoogleStore) {
        // A given parameter replaces the app's own bundle identifier, which opens another app's
        // page. reviewPage makes no difference on this branch.
        url = "market://details?id=" + (storeParam ? *storeParam : NativeInterface::GetBundleIdentifier());
    } else if (type == PlatformContext::StoreType::AppleStore) {
        const PlatformContext* context = PlatformContext::Instance();
        // The parameter wins over the context's storeKey. StoreType() answers GoogleStore when
        // there is no context, so the empty string is only a guard for the null pointer.
        const std::string storeId = storeParam ? *storeParam : context ? context->storeKey : "";
        url = reviewPage ? "https://itunes.apple.com/app/id" + storeId + "?mt=8&action=write-review"
                         : "http://itunes.apple.com/app/id" + storeId + "?mt=8";
    } else {
        return false;
    }
    return OpenLink(url);
}

bool IAPHelper::SearchStore(const std::string& keyword) {
    if (keyword.empty()) {
        Debugger::Assert(false, "IAPHelper.SearchStore - keywork is null");
        return false;
    }
    Debugger::Log("IAPHelper.SearchStore: " + keyword);
    // A store type without a search link returns false before OpenLink, so no warning is logged
    // for it.
    const auto type = StoreType();
    std::string url;
    if (type == PlatformContext::StoreType::GoogleStore)
        url = "market://search?c=apps&q=" + keyword;
    else if (type == PlatformContext::StoreType::AppleStore)
        url = "itms-apps://itunes.apple.com/WebObjects/MZSearch.woa/wa/search?media=software&submit=media&term=" +
              keyword;
    else
        return false;
    return OpenLink(url);
}

const sdk::Product* IAPHelper::GetProductById(const std::string& id) {
    if (!IsValidShopItemId(id)) {
        Debugger::Assert(false, "IAPHelper.GetProductById - id isn't valid");
        return nullptr;
    }
    if (!isInitialized || !storeController) {
        Debugger::Log("IAPHelper.GetProductById - IAPHelper.Instance hasn't initialized");
        return nullptr;
    }
    // Can still be null for a valid shop item, as Purchase's own check of this call shows, so
    // callers test the result.
    return storeController->WithID(id);
}

}  // namespace Larkspire::Store
