#pragma once
// The rewarded-video front over the SDK's rewarded ad: a new SDK ad per load, the show with its
// reports, audio paused while the ad is on screen, and a new load after every close and 30 s after
// every failed load. The SDK's events come from its own thread; everything they change is handed
// to the main thread first.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/Ad.h"
#include "services/promotion/Video.h"

namespace Larkspire::Promotion {

class AdMobVideoImpl : public Video {
  public:
    AdMobVideoImpl(const std::string& network, const std::string& key, const std::vector<std::string>& placementIds);
    // Without placement ids: the single "none".
    AdMobVideoImpl(const std::string& network, const std::string& key);
    ~AdMobVideoImpl() override;

    void Destroy() override;
    bool IsLoadedImpl() override;
    bool IsLoadableImpl() override;
    void Initialize() override;
    void Load(std::function<void(bool)> onLoaded) override;
    void Show(const std::string& zone, std::function<void(bool)> onClosed) override;
    bool IsAvailableImpl() override;

    // "unknown" (kept) until a load names the adapter.
    const std::string& networkAdapterName();

    Status status = Status::None;
    std::string videoKey;
    std::vector<std::string> placementID;
    std::string networkInConfig;
    std::string targetZone;
    float showInvokeTime = 0;
    bool isCompleteShow = false;
    bool alBak = false;
    // The SDK's current ad (tests look at it).
    const std::shared_ptr<sdk::RewardedAd>& admob() const { return admob_; }

  private:
    void Unsubscribe();
    void OnAdLoaded(const std::string& adapter);
    void OnAdFailedToLoad(const std::string& message);
    void OnAdOpening();
    void OnAdRewarded();
    void OnAdClosed();
    void OnPaidEvent(const sdk::AdValue& value, const std::string& adapter);
    // The empty started handler of the module; never subscribed.
    void OnAdStarted() {}

    std::shared_ptr<sdk::RewardedAd> admob_;
    std::vector<engine::Subscription> handlers_;
    std::string networkAdapterName_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Larkspire::Promotion
