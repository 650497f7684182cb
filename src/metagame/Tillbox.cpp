/*
 * Stands between the game and the store helper: it checks a request, marks the trip out of the
 * app, passes the request on, and does the bookkeeping when the answer arrives. A successful
 * purchase is counted as revenue here, but its rewards are paid only when someone calls Grant, as
 * the purchase callback or Recover does. Grant keeps a list of transaction ids in the preferences,
 * which stops a repeated report from paying twice. A small in-memory state caches the payer flag
 * and the grants known to be saved.
 */
#include "metagame/Tillbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/storage/Preferences.h"
#include "metagame/HeartSystem.h"
#include "metagame/IAPHelper.h"
#include "metagame/TillboxContext.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "sdk/attribution/Attribution.h"
#include "services/AdManager.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/GameAnalytics.h"

namespace Larkspire::Store {
namespace {

using Larkspire::Diagnostics::Debugger;

// Lives only as long as the process. An empty rich means the flag has not been read yet, which
// differs from a stored "no". An id from an earlier run enters savedGrants when Grant meets it
// again and its save succeeds.
struct State {
    std::optional<bool> rich;           // read from the store on first use
    std::set<std::string> savedGrants;  // transactions whose grant is known to be on disk
};

State& S() {
    static State state;
    return state;
}

namespace Catalogue {
// The pointer is into the live catalogue and is null without a context. Code that needs the entry
// in a later callback has to copy it first.
ShopItem* ByID(const std::string& id) {
    TillboxContext* context = TillboxContext::Instance();
    return context ? context->GetShopItemByID(id) : nullptr;
}
ShopItem* ByPriceID(const std::string& id) {
    TillboxContext* context = TillboxContext::Instance();
    return context ? context->GetShopItemByPriceID(id) : nullptr;
}
}  // namespace Catalogue

bool Online() {
    return engine::INetworkStatus::Current().IsReachable();
}

std::vector<std::string> GrantedTransactions() {
    // Parsing is told not to throw: malformed text gives a discarded value, which is not an array
    // and so reads as an empty list. Entries that are not strings are skipped.
    auto json = nlohmann::json::parse(engine::Preferences::GetString(Tillbox::kGrantedTransactionsKey, "[]"),
                                      nullptr, false);
    std::vector<std::string> ids;
    if (!json.is_array()) return ids;
    for (const auto& id : json)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

// Calls again before returning, if at all, and does not keep it. The callers rely on this when
// they pass lambdas that capture by reference.
void PrepareStoreAnswer(const std::string& result, const std::function<void()>& again) {
    FirebaseAnalyticsHelper::logEvent(
        "Tillbox.PrepareStore",
        {engine::Value(result == ToString(RESULT::success) ? "success" : "fail"), engine::Value(result)});
    if (result == ToString(RESULT::success)) again();
}

}  // namespace

// These names are compared as text wherever a result is checked, so changing one changes
// behaviour. A new RESULT needs its own case, or it falls through to the return at the end.
const char* ToString(RESULT result) {
    switch (result) {
        case RESULT::success: return "success";
        case RESULT::InvalidId: return "InvalidId";
        case RESULT::InvalidPriceId: return "InvalidPriceId";
        case RESULT::NullCallback: return "NullCallback";
        case RESULT::Uninitialized: return "Uninitialized";
        case RESULT::NullProduct: return "NullProduct";
        case RESULT::UnavailableProduct: return "UnavailableProduct";
        case RESULT::NullPurchaseEventArgs: return "NullPurchaseEventArgs";
        case RESULT::FailRestoreTransactions: return "FailRestoreTransactions";
        case RESULT::NetworkNotReachable: return "NetworkNotReachable";
        case RESULT::AlreadyOnProccess: return "AlreadyOnProccess";
    }
    return "";
}

// strtod reads the leading number only; a text that does not begin with one counts as 0 cents.
long long Tillbox::PriceCents(const std::string& price) {
    // Half away from zero, in double: 4.99 is 499 cents, not the 498 a single-precision product cuts to.
    return std::llround(std::strtod(price.c_str(), nullptr) * 100.0);
}

std::string Tillbox::IsRichKey() {
    return NativeInterface::GetBundleIdentifier() + ".isRich";
}

bool Tillbox::IsRich() {
    State& s = S();
    if (!s.rich) s.rich = engine::Preferences::GetString(IsRichKey(), "") == "yes";
    // Owning a non-consumable proves an earlier purchase, so a missing or "no" flag is corrected
    // and stored. The whale profile below only affects the answer and is not written to the flag.
    if (!*s.rich && Wallet::hasNonConsumable()) IsRich(true);
    return *s.rich || Profile::IsIapWhale();
}

// Updates the cache and the preference together but does not flush; the purchase answer and Grant
// save afterwards.
void Tillbox::IsRich(bool rich) {
    S().rich = rich;
    engine::Preferences::SetString(IsRichKey(), rich ? "yes" : "no");
}

void Tillbox::PrepareStore(Callback callback) {
    if (!Online()) {
        Debugger::LogWarning("Tillbox.PrepareStore failed with NetworkReachability(NotReachable");
        Platform::SafeCallback(callback, std::string(ToString(RESULT::NetworkNotReachable)));
        return;
    }
    IAPHelper* helper = IAPHelper::Instance();
    if (!helper) {
        Platform::SafeCallback(callback, std::string(ToString(RESULT::Uninitialized)));
        return;
    }
    // From here the helper has the callback and gives the answer; the two refusals above answer it
    // themselves.
    helper->InitIAP(std::move(callback));
}

void Tillbox::AskForBuy(const std::string& priceID, bool consumable, BuyCallback callback) {
    // Used only before AskForBuy returns, so holding callback by reference is enough. Refusals
    // carry an empty transaction id.
    auto answer = [&callback](RESULT result) {
        Platform::SafeCallback(callback, std::string(ToString(result)), std::string());
    };
    const ShopItem* found = Catalogue::ByPriceID(priceID);
    if (priceID.empty()) {
        Debugger::Assert(false, "Tillbox.AskForBuy::priceID is null");
        return answer(RESULT::InvalidPriceId);
    }
    if (!found) {
        Debugger::Assert(false, "Tillbox.AskForBuy::Invalied priceID : " + priceID);
        return answer(RESULT::InvalidPriceId);
    }
    if (!Online()) {
        Debugger::Log("Tillbox.AskForBuy::Network Missing, Please check network status");
        return answer(RESULT::NetworkNotReachable);
    }
    IAPHelper* helper = IAPHelper::Instance();
    if (!helper) return answer(RESULT::Uninitialized);
    // A copy: the answer may come after the catalogue changed.
    const ShopItem item = *found;
    // Set only after the last early return. The mark is released in the purchase answer, so a
    // return added below this line would leave it on.
    Platform::SetRecoverPoint(kRecoverPoint);
    if (AdManager* ads = AdManager::Instance()) ads->SkipInterstitial(kInterstitialPauseSeconds);
    const double start = engine::Time::realtimeSinceStartup();
    FirebaseAnalyticsHelper::logEvent(
        "purchase", {engine::Value("try"), engine::Value(priceID), engine::Value(Profile::LastStageName())});
    // The catalogue was searched by price id, but the helper is asked for the entry's own id.
    // Everything is captured by value because the answer can outlive this call; priceID and
    // consumable are kept for the repeat at the end.
    helper->Purchase(item.id, [item, priceID, consumable, callback, start](const std::string& result,
                                                                          const std::string& transactionId) {
        // The sheet has answered: no trip out is under way any more.
        Platform::ReleaseRecoverPoint(kRecoverPoint);
        const bool success = result == ToString(RESULT::success);
        FirebaseAnalyticsHelper::logEvent(
            "purchase", {engine::Value(success ? "success" : "fail"), engine::Value(priceID), engine::Value(result),
                         engine::Value(static_cast<float>(engine::Time::realtimeSinceStartup() - start)),
                         engine::Value(transactionId), engine::Value(Profile::LastStageName())});
        // Marks the payer and records the revenue, but pays no rewards: those are left to the
        // callback, which receives the transaction id that Grant needs.
        if (success) {
            IsRich(true);
            const std::vector<std::pair<std::string, std::string>> purchase = {
                {"orderID", transactionId},    {"item", item.productId},       {"af_currency", "USD"},
                {"af_content_id", item.productId}, {"af_revenue", item.price}, {"af_quantity", "1"},
                {"af_validated", "true"}};
            sdk::Attribution::Current()->TrackRichEvent("af_purchase", purchase);
            std::string dict;
            for (const auto& [key, value] : purchase) dict += " " + key + " : " + value + " ";
            Debugger::Log("Tillbox.AskForBuy::orderID : af_purchase_dict : " + dict);
            const long long cents = PriceCents(item.price);
            GameAnalytics::NewBusinessEvent("USD", cents, item.id, item.id, "iap");
            Platform::TotalPurchaseCount(Platform::TotalPurchaseCount() + 1);
            FirebaseAnalyticsHelper::SetUserProperty("total_purchase_count",
                                                     std::to_string(Platform::TotalPurchaseCount()));
            // The amount total is an int, so each purchase is rounded to whole units first, while
            // LTV keeps the cents. A price of "4.99" is 499 cents and adds 5 here and 4.99 to LTV;
            // two purchases at "1.49" add 1 each here and 2.98 to LTV.
            const long long whole = std::llround(static_cast<double>(cents) / 100.0);
            Platform::TotalPurchaseAmount(Platform::TotalPurchaseAmount() + static_cast<int>(whole));
            FirebaseAnalyticsHelper::SetUserProperty("total_purchase_amount",
                                                     std::to_string(Platform::TotalPurchaseAmount()));
            Platform::LTV(Platform::LTV() + static_cast<float>(cents) / 100.0f);
            char ltv[32];
            // %g prints up to six significant digits and drops trailing zeros, so 4.99 stays
            // "4.99" and 10 becomes "10".
            std::snprintf(ltv, sizeof ltv, "%g", static_cast<double>(Platform::LTV()));
            FirebaseAnalyticsHelper::SetUserProperty("ltv", ltv);
        } else {
            Debugger::LogWarning("Tillbox.AskForBuy fail : " + result);
        }
        // The callback runs before the save so that preferences it writes are flushed along with
        // the ones set above.
        Platform::SafeCallback(callback, result, transactionId);
        engine::Preferences::Save();
        // The caller has already heard Uninitialized at this point. If preparing the store then
        // succeeds, the whole request is made again with the same callback, so one request can be
        // answered more than once.
        if (result == ToString(RESULT::Uninitialized)) {
            PrepareStore([priceID, consumable, callback](const std::string& prepared) {
                PrepareStoreAnswer(prepared, [&] { AskForBuy(priceID, consumable, callback); });
            });
        }
    });
}

void Tillbox::RestoreAllPurchases(RestoreCallback callback) {
    if (!Online()) {
        Debugger::Log("Tillbox.RestoreAllPurchases - Network Missing, Please check network status");
        Platform::SafeCallback(callback, std::string(ToString(RESULT::NetworkNotReachable)),
                               std::vector<std::string>());
        return;
    }
    IAPHelper* helper = IAPHelper::Instance();
    if (!helper) return;
    Platform::SetRecoverPoint(kRecoverPoint);
    helper->RestoreAllPurchases([callback](const std::string& result, const std::vector<std::string>& ids) {
        Platform::ReleaseRecoverPoint(kRecoverPoint);
        Platform::SafeCallback(callback, result, ids);
        FirebaseAnalyticsHelper::logEvent(
            "Tillbox.Restore",
            {engine::Value(result == ToString(RESULT::success) ? "success" : "fail"), engine::Value(result)});
        // Repeats as a purchase does: after a successful preparation the same callback is answered
        // again.
        if (result == ToString(RESULT::Uninitialized)) {
            PrepareStore([callback](const std::string& prepared) {
                PrepareStoreAnswer(prepared, [&] { RestoreAllPurchases(callback); });
            });
        }
    });
}

namespace {
// A store page: the mark waits for the way back only when a page was handed to the device; without a
// trip out it would swallow the next real resume.
template <typename Open>
void OpenStorePage(Open open) {
    // The mark is set before the page is opened, so that it is already in place when the device
    // leaves the app, and is taken back if nothing opened.
    Platform::SetRecoverPoint(Tillbox::kRecoverPoint);
    IAPHelper* helper = IAPHelper::Instance();
    if (!helper || !open(*helper)) Platform::ReleaseRecoverPoint(Tillbox::kRecoverPoint);
}
}  // namespace

void Tillbox::OpenStore(const std::optional<std::string>& storeParam, bool reviewPage) {
    OpenStorePage([&](IAPHelper& helper) { return helper.OpenStore(storeParam, reviewPage); });
}

void Tillbox::SearchStore(const std::string& keyword) {
    OpenStorePage([&](IAPHelper& helper) { return helper.SearchStore(keyword); });
}

void Tillbox::UpdateInventory(const std::vector<std::string>& itemids) {
    for (const std::string& id : itemids) {
        const ShopItem* item = Catalogue::ByPriceID(id);
        // The ids are looked up as price ids. Consumables are left out because the ownership test
        // below says nothing about them: a used-up one would be paid again on each restore.
        if (!item || item->productType != ProductType::NonConsumable || item->rewards.empty()) {
            Debugger::Log("Tillbox.UpdateInventory Skipping Item : " + id);
            continue;
        }
        const auto& package = item->rewards.front();
        const InventoryItem* owned = Wallet::Get(package.itemId);
        // The first reward stands for the whole entry. It is given again when the wallet lacks it,
        // holds 0 of it, or holds a finite count where the entry gives an infinite one. Owning 1
        // of a finite reward skips the entry; owning 3 of an infinite one does not.
        if (!owned || owned->count == 0 || (InventoryItem::IsInfinite(package.count) && !owned->IsInfinite())) {
            Debugger::Log("Tillbox.UpdateInventory.. Restoring : " + item->name);
            // There is no transaction id here, so the ownership test, and not the list of granted
            // ids, keeps a second restore from paying again.
            Wallet::Gain(*item, "restore", 0);
        }
    }
    // Done once after the loop, as a restored bundle may have put hours into the wallet.
    ConvertHeartTime();
}

// Changes the entries of the live catalogue in place; entries of other types keep their flag.
void Tillbox::DisableCashPurchase() {
    Debugger::Log("DisableCashPurchase");
    if (TillboxContext* context = TillboxContext::Instance())
        for (ShopItem& item : context->shopItems)
            if (item.type == ItemType::Cash2Item) item.enabled = false;
}

void Tillbox::DisableShopItemByPriceID(const std::string& priceID) {
    Debugger::Log("DisableShopItemByPriceID:" + priceID);
    if (ShopItem* item = Catalogue::ByPriceID(priceID)) item->enabled = false;
}

// Only the wallet is asked to act: the list of granted ids and the payer flag are not changed
// here. An unknown price id does nothing.
void Tillbox::Refund(const std::string& priceID) {
    if (const ShopItem* item = Catalogue::ByPriceID(priceID)) Wallet::Refund(*item);
}

bool Tillbox::IsGranted(const std::string& transactionId) {
    const auto ids = GrantedTransactions();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

// Asks the in-memory set, not the stored list: an id can be on the list while its save has failed,
// and then IsGranted is true and this is false.
bool Tillbox::IsGrantSaved(const std::string& transactionId) {
    return S().savedGrants.count(transactionId) > 0;
}

bool Tillbox::Grant(const ShopItem& item, const std::string& transactionId, const std::string& where) {
    if (IsGranted(transactionId)) {
        // Granted before (the store reports it again): nothing more, once it is on disk.
        Debugger::Log("Tillbox.Grant - " + transactionId + " of " + item.id + " was granted already");
        // The earlier grant may have reached memory only, if its save failed. Saving again gives
        // the store a true answer without a second payment.
        const bool saved = engine::Preferences::Save();
        if (saved) S().savedGrants.insert(transactionId);
        return saved;
    }
    Wallet::Gain(item, where, 0);
    auto ids = GrantedTransactions();
    ids.push_back(transactionId);
    // With 65 ids the oldest one goes and the newest 64 stay. IsGranted knows only the ids still
    // on this list.
    if (ids.size() > kGrantedTransactionsKept) ids.erase(ids.begin(), ids.end() - kGrantedTransactionsKept);
    engine::Preferences::SetString(kGrantedTransactionsKey, nlohmann::json(ids).dump());
    // A purchase makes a payer; the flag, the rewards and the id reach disk in one save.
    IsRich(true);
    // The wallet is saved first, and if that fails the preferences are not flushed here. After a
    // failure the id is still on the list in memory, so the next report in this run takes the
    // branch above and only repeats the save.
    const bool saved = Wallet::Save() && engine::Preferences::Save();
    if (saved)
        S().savedGrants.insert(transactionId);
    else
        engine::Log::Error("Tillbox.Grant - the grant of " + item.id + " (" + transactionId +
                           ") is not saved; the store keeps it pending");
    ConvertHeartTime();
    return saved;
}

// Turns hours into minutes: 2 hours become 120. The product is computed in 64 bits and capped at
// INT32_MAX, so a huge count cannot overflow the int the timer takes. Zero, negative and infinite
// counts are left alone.
void Tillbox::ConvertHeartTime() {
    const int hours = Wallet::GetItemCount(kHeartTimeItem);
    if (hours <= 0 || InventoryItem::IsInfinite(hours)) return;
    // The hours stay in the saved wallet until the timer holds them: a crash in between leaves
    // them for the next grant to convert, never lost.
    HeartSystem::AddHeartInfinityTime(static_cast<int>(std::min<long long>(hours * 60LL, INT32_MAX)));
    // Takes out exactly the hours just converted, so another call finds none left and returns
    // early. That lets both Grant and UpdateInventory call this freely.
    Wallet::Use(kHeartTimeItem, hours, "store", 0);
    Wallet::Save();
}

bool Tillbox::Recover(const std::string& productId, const std::string& transactionId) {
    // The product id is matched against the entry's own id, the one AskForBuy gives to the helper,
    // and not against the price id.
    const ShopItem* item = Catalogue::ByID(productId);
    if (!item) {
        engine::Log::Error("Tillbox.Recover - the purchase " + transactionId + " of " + productId +
                           " has no catalogue entry; the store keeps it pending");
        return false;
    }
    if (!IsGranted(transactionId))
        Debugger::LogWarning("Tillbox.Recover - " + productId + " (" + transactionId +
                             ") was paid with no request waiting: granted now");
    // Grant is called for a known transaction too: it then pays nothing and answers whether the
    // earlier grant is on disk. It works on a copy of the entry, not on the catalogue's own.
    return Grant(ShopItem(*item), transactionId, "recovery");
}

// Clears only the in-memory state. The stored flag and the list of granted ids stay, and the next
// IsRich reads the flag afresh.
void Tillbox::Reset() {
    S() = State{};
}

}  // namespace Larkspire::Store
