#pragma once
// The static front of the platform modules: the start-up sequence the director runs once, the
// player's two consent flags, the consent-country test, four static events the other platform
// modules hook into, lifetime purchase and ad-revenue counters, and small utilities (null-safe
// callbacks, a broadcast to every root object, the recover point of a planned trip out of the app).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {
class GameObject;
}

namespace Larkspire {

class Platform {
  public:
    // The value's name is its preference key.
    enum class CONSENT { TOS_Agreed = 0, Targeting_Ads_Agreed = 1 };
    // Two older integer consent keys, read for migration; 1 means the terms were accepted.
    enum class CONSENT_DEPRECATED { GDPR_Agreed = 0, LS_TermsAgree = 1 };

    static constexpr const char* TARGETING_ADS_AGREED_TIME_KEY = "targeting_ads_agreed_time";
    static constexpr const char* TOTAL_PURCHASE_COUNT_KEY = "total_purchase_count";
    static constexpr const char* TOTAL_PURCHASE_AMOUNT_KEY = "total_purchase_amount";
    static constexpr const char* LTV_KEY = "ltv";
    static constexpr const char* IAA_REWARD_IMP_KEY = "iaa_reward_imp";
    static constexpr const char* IAA_REVENUE_KEY = "iaa_revenue";
    static constexpr const char* IAA_REWARD_REVENUE_KEY = "iaa_reward_revenue";

    // The start-up sequence: consent events, InitBAAS, the persistent holder, the profile, the
    // device plug-in's init() and OnCompleteInitialize, in that order. An error out of the plug-in
    // is logged like its refusal and start-up still completes.
    static void Init();

    // Terms consent. While an old key holds 1, every read writes "yes" again (the old keys win).
    static bool IsTOSAgreed();
    static void IsTOSAgreed(bool value) { SetConsentAgree(CONSENT::TOS_Agreed, value); }
    static bool IsTargetingAdsAgreed() { return GetConsentAgree(CONSENT::Targeting_Ads_Agreed); }
    static void IsTargetingAdsAgreed(bool value) { SetConsentAgree(CONSENT::Targeting_Ads_Agreed, value); }
    // Whether the player was ever asked about targeted advertising.
    static bool IsShownTargetingAdsAgreed();
    // "yes" under the type's name.
    static bool GetConsentAgree(CONSENT type);
    // Stores "yes" or "no", logs the event, stamps the time of a targeting agreement and raises
    // OnChangeConsentAgree (also when the value did not change).
    static void SetConsentAgree(CONSENT type, bool isAgree);
    // Local time of the last targeting agreement ("MM/dd/yyyy HH:mm:ss"), or "".
    static std::string GetTargetingAdsAgreedTime();

    // Whether the country is one whose players must give consent; none tests the device's own.
    // Exact and case-sensitive: "br" is not "BR".
    static bool IsEU(const std::optional<std::string>& cc = std::nullopt);
    static bool IsNeedTargetingAdsAgree(const std::optional<std::string>& cc = std::nullopt) {
        return IsEU(cc);
    }

    // Lifetime counters; every write saves the store.
    static int TotalPurchaseCount();
    static void TotalPurchaseCount(int value);
    static int TotalPurchaseAmount();
    static void TotalPurchaseAmount(int value);
    static float LTV();
    static void LTV(float value);
    static int IAARewardImp();
    static void IAARewardImp(int value);
    static float IAARevenue();
    static void IAARevenue(float value);
    static float IAARewardRevenue();
    static void IAARewardRevenue(float value);

    static void SystemAlert(const std::string& title, const std::string& message,
                            const std::string& positiveButton,
                            const std::optional<std::string>& negativeButton,
                            std::function<void(bool)> callback);

    // A module about to send the player out of the app marks it; the next return to the
    // foreground then raises no resume event and no pause broadcast, and clears the mark.
    static void SetRecoverPoint(const std::string& name);
    static const std::string& RecoverPoint();
    // The operation that set the mark has answered without the app leaving (an overlay alert, a
    // store answer): the mark goes when it is still that name and no pause came since it was set,
    // so it cannot swallow a later genuine resume.
    static void ReleaseRecoverPoint(const std::string& name);
    // The app context's view of the mark: a pause came (the mark is now the pending trip's) and a
    // return used the mark up.
    static void NoteApplicationPaused();
    static void ClearRecoverPoint();

    static void InvokeOnEnterFromApplicationPause();

    // The named message with one argument to every active root object of the loaded scenes and
    // its active descendants; objects without a receiver are skipped.
    static void BroadcastMessage(std::string_view msg, const engine::Value& param);

    template <typename F>
    static void SafeCallback(const std::function<F>& func) {
        if (func) func();
    }
    template <typename F, typename P>
    static void SafeCallback(const std::function<F>& func, P&& param) {
        if (func) func(std::forward<P>(param));
    }
    template <typename F, typename P1, typename P2>
    static void SafeCallback(const std::function<F>& func, P1&& param1, P2&& param2) {
        if (func) func(std::forward<P1>(param1), std::forward<P2>(param2));
    }

    // Module::Holder.
    static engine::Ref<engine::GameObject> Holder();

    static engine::Event<CONSENT, bool>& OnChangeConsentAgree();
    static engine::Event<>& InitBAAS();
    static engine::Event<>& OnCompleteInitialize();
    static engine::Event<>& OnEnterFromApplicationPause();

    // The device plug-in's init() as Init calls it (tests put a refusing or throwing one here);
    // none goes back to the device facade's own.
    static void SetPluginInit(std::function<bool()> init);

    // Forgets the recover point and the plug-in override (tests; events keep their handlers).
    static void Reset();
};

const char* ConsentKey(Platform::CONSENT type);

}  // namespace Larkspire
