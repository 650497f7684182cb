#pragma once
// The advertising SDK's network: what the ad objects ask of it, the SDK's global calls (start,
// application volume and mute), the consent calls of the five mediation partners' adapters, and
// the installed network. The desktop's is SimAdNetwork; tests install RecordingAdNetwork.
//
// Events come from the network's own thread. Once per frame, before the main-thread queue is
// drained, the frame waits until the network has raised every event due in it, so a run with the
// same input raises the same events in the same frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

class Ad;

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // done gets the adapters' status text, on the network's thread.
    virtual void Initialize(std::function<void(const std::string& status)> done) = 0;
    virtual void SetApplicationVolume(float volume) = 0;
    virtual void SetApplicationMuted(bool muted) = 0;

    virtual void Load(const std::shared_ptr<Ad>& ad, const AdRequest& request) = 0;
    virtual void Show(const std::shared_ptr<Ad>& ad) = 0;
    virtual void Hide(const std::shared_ptr<Ad>& ad) = 0;  // banners
    virtual void Destroy(const std::shared_ptr<Ad>& ad) = 0;

    // One partner adapter's consent call: partner 1..5, the call's name and its value as text.
    virtual void PartnerConsent(int partner, const std::string& call, const std::string& value) = 0;

    // Main thread, once per frame: returns when the events due by then have been raised.
    virtual void AdvanceFrame(int64_t frame, double unscaledTime) = 0;

    // The installed network; a SimAdNetwork until something else is installed.
    static std::shared_ptr<AdNetwork> Current();
    // nullptr goes back to a new SimAdNetwork on the next Current().
    static void Install(std::shared_ptr<AdNetwork> network);
    // The installed network without making one.
    static std::shared_ptr<AdNetwork> Installed();
};

// The SDK's global calls.
class MobileAds {
  public:
    static void Initialize(std::function<void(const std::string& status)> done);
    static void SetApplicationVolume(float volume);
    static void SetApplicationMuted(bool muted);
};

// The consent calls of the five mediation partners' adapters.
class MediationPartners {
  public:
    static void SetHasUserConsent(bool consent);             // partner 1
    static void SetRestrictDataCollection(bool restrict);    // partner 2
    static void SetConsent(bool consent);                    // partner 3
    static void SetPrivacyConsentMetadata(bool consent);     // partner 4
    static void UpdateConsentStatus(int status, const std::string& version);  // partner 5: 1 or 2
};

}  // namespace sdk
