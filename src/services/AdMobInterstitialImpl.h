#pragma once
// The interstitial front over the SDK's interstitial ad: a new SDK ad per load, the show with its
// reports and click flag, audio paused from the ad's opening to its close, a new load after every
// close and 30 s after every failed load. An ad the SDK does not report ready at Show is answered
// false in the next frame, and the front goes back to Init and loads anew.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/Ad.h"
#include "services/promotion/Interstitial.h"

namespace Larkspire::Promotion {

class AdMobInterstitialImpl : public Interstitial {
  public:
    AdMobInterstitialImpl(const std::string& key, const std::vector<std::string>& placementIds);
    // With the key alone: the single placement "none".
    explicit AdMobInterstitialImpl(const std::string& key);
    ~AdMobInterstitialImpl() override;

    bool IsLoadedImpl() override;
    bool IsLoadableImpl() override;
    void Initialize() override;
    void Load(std::function<void(bool)> onLoaded = nullptr) override;
    void Show(const std::string& zone, std::function<void()> onShown, std::function<void(bool)> onClosed) override;
    void Destroy() override;

    const std::string& networkAdapterName();

    Status status = Status::None;
    std::string interstitialKey;
    std::vector<std::string> placementID;
    bool didClicked = false;
    std::string networkInConfig = "admob";
    std::string adNetwork = "admob";
    float showInvokeTime = 0;
    std::string targetZone;
    bool alBak = false;
    const std::shared_ptr<sdk::InterstitialAd>& admob() const { return admob_; }

  private:
    void Unsubscribe();
    void OnAdLoaded(const std::string& adapter);
    void OnAdFailedToLoad(const std::string& message);
    void OnAdOpening();
    void OnAdLeavingApplication();
    void OnAdClosed();
    void OnPaidEvent(const sdk::AdValue& value, const std::string& adapter);

    std::shared_ptr<sdk::InterstitialAd> admob_;
    std::vector<engine::Subscription> handlers_;
    std::string networkAdapterName_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Larkspire::Promotion
