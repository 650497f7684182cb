#pragma once
// The banner front over the SDK's banner view: one view at the top or the bottom, its load (with
// no retry after a failure: the front stays Loading until the view loads or Reload runs), show and
// hide, and the reports of a click.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/Ad.h"
#include "services/promotion/Banner.h"

namespace Larkspire::Promotion {

class AdMobBannerImpl : public Banner {
  public:
    enum class Status { None = 0, Init = 1, Loading = 2, Loaded = 3, Show = 4, Hide = 5 };

    AdMobBannerImpl(const std::string& network, const std::string& key, bool onBottom);
    // Without network: "admob".
    AdMobBannerImpl(const std::string& key, bool onBottom);
    ~AdMobBannerImpl() override;

    void Reload() override;
    void Initialize() override;
    void Load(std::function<void(bool)> callback = nullptr) override;
    int GetBannerHeightInPixel() override;
    void Show() override;
    void Destroy() override;
    void Hide() override;
    bool IsVisibleImpl() override;
    bool IsLoadableImpl() override;
    bool IsLoadedImpl() override;
    bool IsHiddenImpl() override;

    const std::string& networkAdapterName();

    bool onBottom = true;
    std::string adMobId;
    std::string networkInConfig;
    Status status = Status::None;
    const std::shared_ptr<sdk::BannerView>& admob() const { return admob_; }

  private:
    void OnAdLoaded(const std::string& adapter);
    void OnAdFailedToLoad(const std::string& message);
    void OnAdOpening();
    void OnAdLeavingApplication();
    void OnAdClosed();
    void OnPaidEvent(const sdk::AdValue& value, const std::string& adapter);

    std::shared_ptr<sdk::BannerView> admob_;
    std::vector<engine::Subscription> handlers_;
    std::string networkAdapterName_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

// "None", "Init", "Loading", "Loaded", "Show", "Hide".
const char* StatusName(AdMobBannerImpl::Status status);

}  // namespace Larkspire::Promotion
