#pragma once
// The desktop's ad network, on the unscaled clock. Every ad unit plays by the entry of
// assets/settings/SimAdNetwork.json under "units" (its own, over "*", over the defaults):
// "loads" cycled per unit ("fill", or "nofill:MESSAGE"), "delaySeconds" before a load answers,
// "countdownSeconds" of the card, "paidMicros", "precision" and "currency" of the paid report at
// opening, "adapter" the mediation adapter's class name.
//
// A shown rewarded or interstitial ad is the full-screen card "AdCard" (AdCard.h); a shown banner
// is the strip "AdBanner" (BannerStrip.h). Every call and event is a line of ads.log.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "sdk/ads/AdsLog.h"
#include "sdk/ads/ScheduledAdNetwork.h"

namespace sdk {

class AdCard;
class BannerStrip;

class SimAdNetwork : public ScheduledAdNetwork {
  public:
    struct Unit {
        std::vector<std::string> loads{"fill"};
        double delaySeconds = 1;
        double countdownSeconds = 5;
        int64_t paidMicros = 1234;
        AdValue::PrecisionType precision = AdValue::PrecisionType::Precise;
        std::string currency = "USD";
        std::string adapter = "SimAdNetworkAdapter";
    };

    // The units from the settings (with the data folder's overlay).
    SimAdNetwork();
    ~SimAdNetwork() override;

    // The unit's entry: its own members over "*" over the defaults.
    Unit UnitOf(const std::string& unit) const;

    void Initialize(std::function<void(const std::string& status)> done) override;
    void SetApplicationVolume(float volume) override;
    void SetApplicationMuted(bool muted) override;
    void Load(const std::shared_ptr<Ad>& ad, const AdRequest& request) override;
    void Show(const std::shared_ptr<Ad>& ad) override;
    void Hide(const std::shared_ptr<Ad>& ad) override;
    void Destroy(const std::shared_ptr<Ad>& ad) override;
    void PartnerConsent(int partner, const std::string& call, const std::string& value) override;

    // The card's and the strip's input, on the main thread.
    void OnCardCountdownEnd(const std::shared_ptr<Ad>& ad);
    void OnCardVisit(const std::shared_ptr<Ad>& ad);
    void OnCardClose(const std::shared_ptr<Ad>& ad);
    void OnBannerClick(const std::shared_ptr<Ad>& ad);

    float ApplicationVolume() const { return volume_; }
    bool ApplicationMuted() const { return muted_; }

  protected:
    double ClockOf(int64_t frame, double unscaledTime) const override;

  private:
    void Raise(const std::shared_ptr<Ad>& ad, const std::string& event, double delay = 0);
    void CloseCard();

    nlohmann::ordered_json units_;
    std::map<std::string, size_t> nextLoad_;  // per unit, the next entry of "loads"
    AdsLog log_;
    float volume_ = 1;
    bool muted_ = false;
    engine::Ref<AdCard> card_;
    std::shared_ptr<Ad> cardAd_;
    std::map<const Ad*, engine::Ref<BannerStrip>> strips_;
    std::map<const Ad*, bool> paidSinceLoad_;  // a banner's paid report once per load
};

}  // namespace sdk
