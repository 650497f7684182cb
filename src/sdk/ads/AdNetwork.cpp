/*
 * Holds the process-wide ad network behind a mutex and routes the SDK's static calls to it.
 * Current makes a simulated network on first need, Install swaps it, and Installed only looks.
 * Current and a non-null Install also make sure the running engine has the pump that advances the
 * network each frame. As that step belongs to the main thread, so do Current and the calls built
 * on it, including the making of an ad.
 */
#include "sdk/ads/AdNetwork.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "sdk/ads/SimAdNetwork.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<AdNetwork> network;
};

// Never destroyed: the network's thread and its card outlive no engine at exit.
Installed& State() {
    static Installed* state = new Installed;
    return *state;
}

// Phase 2 of every frame, before the main-thread queue: the network raises what is due.
class AdFramePump : public engine::EngineSystem {
  public:
    void OnPlatformEvents() override {
        // Uses Installed, not Current, so that frames alone never create a network. The local
        // shared_ptr keeps the network alive through the call even if another is installed
        // meanwhile.
        if (auto network = AdNetwork::Installed())
            network->AdvanceFrame(engine::Time::frameCount(), engine::Time::unscaledTime());
    }
};

// Main thread only: the running engine gets its pump once.
void EnsurePump() {
    if (engine::Engine::Exists()) engine::Engine::Get().System<AdFramePump>();
}

}  // namespace

std::shared_ptr<AdNetwork> AdNetwork::Current() {
    EnsurePump();
    {
        std::lock_guard lock(State().mutex);
        if (State().network) return State().network;
    }
    // Built outside the lock, so the check is repeated below. If another network was installed in
    // between, that one wins, and this one is released after the lock, being declared before it.
    auto made = std::make_shared<SimAdNetwork>();
    std::lock_guard lock(State().mutex);
    if (!State().network) State().network = std::move(made);
    return State().network;
}

void AdNetwork::Install(std::shared_ptr<AdNetwork> network) {
    // Removing the network with nullptr needs no pump.
    if (network) EnsurePump();
    std::shared_ptr<AdNetwork> old;
    {
        std::lock_guard lock(State().mutex);
        old = std::exchange(State().network, std::move(network));
    }
    // The old network's thread ends here, outside the lock.
}

std::shared_ptr<AdNetwork> AdNetwork::Installed() {
    std::lock_guard lock(State().mutex);
    return State().network;
}

void MobileAds::Initialize(std::function<void(const std::string& status)> done) {
    AdNetwork::Current()->Initialize(std::move(done));
}

void MobileAds::SetApplicationVolume(float volume) {
    AdNetwork::Current()->SetApplicationVolume(volume);
}

void MobileAds::SetApplicationMuted(bool muted) {
    AdNetwork::Current()->SetApplicationMuted(muted);
}

namespace {
const char* Text(bool value) {
    return value ? "true" : "false";
}
}  // namespace

void MediationPartners::SetHasUserConsent(bool consent) {
    AdNetwork::Current()->PartnerConsent(1, "SetHasUserConsent", Text(consent));
}

void MediationPartners::SetRestrictDataCollection(bool restrict) {
    AdNetwork::Current()->PartnerConsent(2, "SetRestrictDataCollection", Text(restrict));
}

void MediationPartners::SetConsent(bool consent) {
    AdNetwork::Current()->PartnerConsent(3, "SetConsent", Text(consent));
}

void MediationPartners::SetPrivacyConsentMetadata(bool consent) {
    AdNetwork::Current()->PartnerConsent(4, "SetPrivacyConsentMetadata", Text(consent));
}

void MediationPartners::UpdateConsentStatus(int status, const std::string& version) {
    // Both values travel as one text, separated by a space: status 1 with version "v3" becomes "1
    // v3".
    AdNetwork::Current()->PartnerConsent(5, "UpdateConsentStatus", std::to_string(status) + " " + version);
}

}  // namespace sdk
