#pragma once
// The platform facade, first cut: the player's two consent flags and the consent-country test that
// the debug facade and the service locator read, and a start-up that only settles the first-run
// flag. The counters and the rest of the facade come with the platform's own work.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace Larkspire {

class Platform {
  public:
    enum class CONSENT { TOS_Agreed = 0, Targeting_Ads_Agreed = 1 };

    static bool IsTOSAgreed();
    static void IsTOSAgreed(bool value) { SetConsentAgree(CONSENT::TOS_Agreed, value); }
    static bool IsTargetingAdsAgreed() { return GetConsentAgree(CONSENT::Targeting_Ads_Agreed); }
    static void IsTargetingAdsAgreed(bool value) { SetConsentAgree(CONSENT::Targeting_Ads_Agreed, value); }
    // "yes" under the type's name.
    static bool GetConsentAgree(CONSENT type);
    // Stores "yes" or "no", saves, logs and raises OnChangeConsentAgree (also when unchanged).
    static void SetConsentAgree(CONSENT type, bool isAgree);

    // Whether the country is one whose players must give consent; none tests the device's own.
    // Exact and case-sensitive: "br" is not "BR".
    static bool IsEU(const std::optional<std::string>& cc = std::nullopt);
    static bool IsNeedTargetingAdsAgree(const std::optional<std::string>& cc = std::nullopt) {
        return IsEU(cc);
    }

    // Start-up: PlatformContext::isFirstRun is set when no "lastPlayed" preference exists yet.
    static void Init();
    // Stores "lastPlayed" (the device's UTC now); the director calls it on pause and on quit.
    static void StoreLastPlayed();

    // A module about to send the player out of the app marks it; the next return to the
    // foreground then raises no resume event and no pause broadcast, and clears the mark.
    static void SetRecoverPoint(const std::string& name);
    static const std::string& RecoverPoint();
    // The operation that set the mark has answered without the app leaving (an overlay alert, a
    // store answer): the mark goes when it is still that name and no pause came since it was set,
    // so it cannot swallow a later genuine resume.
    static void ReleaseRecoverPoint(const std::string& name);
    // The app context's view of the mark: a pause came (the mark is now the pending trip's).
    static void NoteApplicationPaused();
    static void SystemAlert(const std::string& title, const std::string& message,
                            const std::string& positiveButton,
                            const std::optional<std::string>& negativeButton,
                            std::function<void(bool)> callback);

    static engine::Event<CONSENT, bool>& OnChangeConsentAgree();
};

const char* ConsentKey(Platform::CONSENT type);

}  // namespace Larkspire
