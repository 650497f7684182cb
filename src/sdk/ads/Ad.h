#pragma once
// The SDK's ad objects: a banner view, an interstitial ad and a rewarded ad, each for one ad
// unit. They are made and driven on the main thread; the network answers through their events on
// a thread of its own, each event carrying its sender. A load fills the response's mediation
// adapter name before the loaded event.
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

class AdNetwork;

class Ad : public std::enable_shared_from_this<Ad> {
  public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat Format() const { return format_; }
    const std::string& Unit() const { return unit_; }

    // Starts a load; the answer is OnAdLoaded or OnAdFailedToLoad.
    void LoadAd(const AdRequest& request);
    // A loaded ad not yet shown.
    bool IsLoaded() const;
    // The class name of the mediation adapter that served the last load ("" before one).
    std::string MediationAdapterClassName() const;
    // Releases the ad: no event is raised for it afterwards.
    void Destroy();
    bool IsDestroyed() const;

    AdEvent<Ad&> OnAdLoaded;
    AdEvent<Ad&, const std::string&> OnAdFailedToLoad;  // the failure's message
    AdEvent<Ad&> OnAdOpening;
    AdEvent<Ad&, const AdValue&> OnPaidEvent;
    AdEvent<Ad&> OnAdClosed;
    AdEvent<Ad&> OnAdLeavingApplication;              // banner and interstitial
    AdEvent<Ad&, const Reward&> OnUserEarnedReward;  // rewarded

    // The network's side, called on its own thread before it raises the matching event.
    void MarkLoaded(const std::string& adapterClassName);
    void MarkShown();

  protected:
    Ad(AdFormat format, std::string unit);
    std::shared_ptr<AdNetwork> Network() const;

  private:
    AdFormat format_;
    std::string unit_;
    std::weak_ptr<AdNetwork> network_;
    mutable std::mutex mutex_;
    bool loaded_ = false, destroyed_ = false;
    std::string adapter_;
};

class BannerView : public Ad {
  public:
    // A banner view of the installed network.
    static std::shared_ptr<BannerView> Create(const std::string& unit, AdSize size, AdPosition position);
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    void Show();
    void Hide();

  private:
    BannerView(std::string unit, AdSize size, AdPosition position)
        : Ad(AdFormat::Banner, std::move(unit)), size_(size), position_(position) {}
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public Ad {
  public:
    static std::shared_ptr<InterstitialAd> Create(const std::string& unit);
    void Show();

  private:
    explicit InterstitialAd(std::string unit) : Ad(AdFormat::Interstitial, std::move(unit)) {}
};

class RewardedAd : public Ad {
  public:
    static std::shared_ptr<RewardedAd> Create(const std::string& unit);
    void Show();

  private:
    explicit RewardedAd(std::string unit) : Ad(AdFormat::Rewarded, std::move(unit)) {}
};

}  // namespace sdk
