/*
 * Starts and mutes the advertising SDK and turns a banner size into a pixel height by asking
 * Native; it keeps no state between calls.
 */
#include "services/AdMobMediationHelper.h"

#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/TaskManager.h"
#include "sdk/ads/AdNetwork.h"
#include "services/Native.h"

namespace Larkspire::Promotion {

using Larkspire::Diagnostics::Debugger;

void AdMobMediationHelper::Initialize() {
    sdk::MobileAds::Initialize([](const std::string& status) {
        // The status is copied into the queued action, because the reference may be dead by the
        // time the main thread runs it.
        TaskManager::ExecuteOnMainThread([status] { Debugger::Log("finished initialize admob : " + status); });
    });
}

void AdMobMediationHelper::SetAdsMuted(bool muted) {
    // Unmuting sets full volume, not an earlier level.
    sdk::MobileAds::SetApplicationVolume(muted ? 0.f : 1.f);
    sdk::MobileAds::SetApplicationMuted(muted);
}

int AdMobMediationHelper::GetBannerHeightInPixel(AdSize adSize) {
    const auto adaptive = sdk::AdSize::CurrentOrientationAnchoredAdaptive(sdk::AdSize::FullWidth());
    switch (adSize) {
        case AdSize::None: {
            // Scales 3 dp to pixels against the 160 dpi baseline: 420 dpi gives 420 / 160 * 3 =
            // 7.875, and the cast below drops the fraction, so 7 is added.
            const float margin = NativeInterface::ScreenDPI() / 160.f * 3.f;
            return Native::GetBannerHeightInPixel(adaptive) + static_cast<int>(margin);
        }
        case AdSize::Banner: return Native::GetBannerHeightInPixel(sdk::AdSize::Banner());
        case AdSize::MediumRectangle: return Native::GetBannerHeightInPixel(sdk::AdSize::MediumRectangle());
        case AdSize::IABBanner: return Native::GetBannerHeightInPixel(sdk::AdSize::IABBanner());
        case AdSize::Leaderboard: return Native::GetBannerHeightInPixel(sdk::AdSize::Leaderboard());
        case AdSize::SmartBanner: return Native::GetBannerHeightInPixel(sdk::AdSize::SmartBanner());
        case AdSize::AdaptiveBanner: return Native::GetBannerHeightInPixel(adaptive);
    }
    // Reached only by a value without a case above; 0 is the answer when the assert lets the call
    // go on.
    Debugger::Assert(false, "AdMobMediationHelper::GetBannerHeightInPixel _ Not support AdSize : " + AdSizeName(adSize));
    return 0;
}

}  // namespace Larkspire::Promotion
