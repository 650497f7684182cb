#pragma once
// The ad manager's mediation helper over the advertising SDK: its start, muting, and the banner
// heights through Native.
#include "services/promotion/IMediationHelper.h"

namespace Larkspire::Promotion {

class AdMobMediationHelper : public IMediationHelper {
  public:
    // Starts the SDK; its status is logged on the main thread when it answers.
    void Initialize() override;
    // The SDK's application volume 0 when muted, else 1, then its muted flag.
    void SetAdsMuted(bool muted) override;
    // None: the adaptive full-width banner plus 3 dp of margin (truncated); the standard sizes
    // and the adaptive banner as the plug-in answers; any other value asserts and answers 0.
    int GetBannerHeightInPixel(AdSize adSize) override;
};

}  // namespace Larkspire::Promotion
