#pragma once
// The store module's static facade: preparing the store, purchases with their network test,
// recover point, advertising pause, analytics, attribution and revenue totals, restores, the
// store's pages, and the payer flag. Every grant of a bought entry, asked for or recovered at
// start-up, goes through Grant: the rewards, the transaction id and the payer flag reach disk in
// one preferences save, and a transaction already granted is never granted again.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"

namespace Larkspire::Store {

// Results travel as these names.
enum class RESULT {
    success = 0,
    InvalidId = 1,
    InvalidPriceId = 2,
    NullCallback = 3,
    Uninitialized = 4,
    NullProduct = 5,
    UnavailableProduct = 6,
    NullPurchaseEventArgs = 7,
    FailRestoreTransactions = 8,
    NetworkNotReachable = 9,
    AlreadyOnProccess = 10,
};
const char* ToString(RESULT result);

class Tillbox {
  public:
    using Callback = std::function<void(const std::string& result)>;
    // The purchase's answer: the result name and, on success, the store's transaction id.
    using BuyCallback = std::function<void(const std::string& result, const std::string& transactionId)>;
    using RestoreCallback = std::function<void(const std::string& result, const std::vector<std::string>& ids)>;

    static constexpr const char* kRecoverPoint = "tillbox";
    // A JSON array of the last transaction ids granted, newest last.
    static constexpr const char* kGrantedTransactionsKey = "Tillbox.GrantedTransactions";
    static constexpr std::size_t kGrantedTransactionsKept = 64;
    static constexpr float kInterstitialPauseSeconds = 50;

    // The payer flag, stored "yes" or "no" under the bundle identifier + ".isRich" (the key moves
    // with the bundle identifier setting).
    static bool IsRich();
    static void IsRich(bool rich);
    static std::string IsRichKey();

    static void PrepareStore(Callback callback);
    static void AskForBuy(const std::string& priceID, bool consumable, BuyCallback callback);
    static void RestoreAllPurchases(RestoreCallback callback);
    static void OpenStore(const std::optional<std::string>& storeParam, bool reviewPage);
    static void SearchStore(const std::string& keyword);
    static void UpdateInventory(const std::vector<std::string>& itemids);
    static void DisableCashPurchase();
    static void DisableShopItemByPriceID(const std::string& priceID);
    static void Refund(const std::string& priceID);

    // Grants a bought entry's rewards with the source word ("iap", "recovery") unless the
    // transaction was granted before, marks a payer, and saves. True when the grant (or the earlier
    // one) is on disk, so the store may hear "complete".
    // Bought "hearttime" hours become infinite-lives minutes here, for every source of a bundle.
    static bool Grant(const ShopItem& item, const std::string& transactionId, const std::string& where);
    // The wallet's "hearttime" hours, when it holds any, moved onto the infinite-lives timer.
    static void ConvertHeartTime();
    static constexpr const char* kHeartTimeItem = "hearttime";
    // A purchase the store reported with no request waiting for it: granted with "recovery".
    static bool Recover(const std::string& productId, const std::string& transactionId);
    static bool IsGranted(const std::string& transactionId);
    // A price text ("4.99") in whole cents, rounded half away from zero (499).
    static long long PriceCents(const std::string& price);
    // The grant of that transaction reached disk in this run or an earlier one.
    static bool IsGrantSaved(const std::string& transactionId);

    // Forgets the flag read and the purchase under way (tests: a restarted process).
    static void Reset();
};

}  // namespace Larkspire::Store
