#pragma once
// What the ad manager asks of the ad network beside its fronts: the SDK's start, muting and the
// banner height. The network implementation registers a factory on AdManager::CreateMediationHelper.
#include "services/promotion/AdSize.h"

namespace Larkspire::Promotion {

class IMediationHelper {
  public:
    virtual ~IMediationHelper() = default;
    virtual void Initialize() = 0;
    virtual void SetAdsMuted(bool muted) = 0;
    virtual int GetBannerHeightInPixel(AdSize adSize) = 0;
};

}  // namespace Larkspire::Promotion
