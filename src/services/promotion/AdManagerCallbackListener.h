#pragma once
// The ad manager's callbacks inside a front; each slot may be none.
#include <functional>

namespace Larkspire::Promotion {

struct AdManagerCallbackListener {
    std::function<void(bool)> OnAdLoad;    // a load's result: true loaded, false failed
    std::function<void()> OnAdShown;       // interstitial: the ad opened
    std::function<void(bool)> OnAdClosed;  // interstitial: closed, or failed to show (false)
    std::function<void(bool)> OnRewarded;  // video: closed (true when earned), or failed to show
};

}  // namespace Larkspire::Promotion
