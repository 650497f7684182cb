/*
 * Keeps the state of an ad under a mutex and forwards requests to the network the ad was made
 * with. The main thread calls load, show, hide and destroy; the network reports back through
 * MarkLoaded and MarkShown from its own thread. The ad holds its network weakly, so once that
 * network is gone the requests do nothing.
 */
#include "sdk/ads/Ad.h"

#include "sdk/ads/AdNetwork.h"

namespace sdk {

Ad::Ad(AdFormat format, std::string unit)
    : format_(format), unit_(std::move(unit)), network_(AdNetwork::Current()) {}

std::shared_ptr<AdNetwork> Ad::Network() const {
    return network_.lock();
}

void Ad::LoadAd(const AdRequest& request) {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        loaded_ = false;
    }
    // Called after the lock is released: the mutex is not recursive, and the network's answer
    // takes it again in MarkLoaded.
    if (auto network = Network()) network->Load(shared_from_this(), request);
}

bool Ad::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !destroyed_;
}

std::string Ad::MediationAdapterClassName() const {
    std::lock_guard lock(mutex_);
    return adapter_;
}

void Ad::Destroy() {
    {
        std::lock_guard lock(mutex_);
        // A second Destroy returns here, so the network is told once.
        if (destroyed_) return;
        destroyed_ = true;
        loaded_ = false;
    }
    if (auto network = Network()) network->Destroy(shared_from_this());
}

bool Ad::IsDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void Ad::MarkLoaded(const std::string& adapterClassName) {
    std::lock_guard lock(mutex_);
    // A load that finishes after Destroy may still set this; IsLoaded stays false because it tests
    // destroyed_ as well.
    loaded_ = true;
    adapter_ = adapterClassName;
}

void Ad::MarkShown() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& unit, AdSize size, AdPosition position) {
    // The constructor is private, so make_shared can't reach it. The shared_ptr must exist before
    // any request, since those call shared_from_this.
    return std::shared_ptr<BannerView>(new BannerView(unit, size, position));
}

void BannerView::Show() {
    if (IsDestroyed()) return;
    if (auto network = Network()) network->Show(shared_from_this());
}

void BannerView::Hide() {
    if (IsDestroyed()) return;
    if (auto network = Network()) network->Hide(shared_from_this());
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& unit) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(unit));
}

void InterstitialAd::Show() {
    if (IsDestroyed()) return;
    if (auto network = Network()) network->Show(shared_from_this());
}

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& unit) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(unit));
}

void RewardedAd::Show() {
    if (IsDestroyed()) return;
    if (auto network = Network()) network->Show(shared_from_this());
}

}  // namespace sdk
