/*
 * Keeps one SDK banner view and a status that says how far it has come. Initialize creates the
 * view and subscribes to its events, Load asks for an ad, and Show and Hide act only when the
 * status allows it. The view's events are posted on with the sender attached, and they move the
 * status, answer the stored load callback and send the click and revenue reports. Destroy drops
 * the view, so Initialize must run again before the next Load, which is the sequence Reload
 * performs.
 */
#include "services/AdMobBannerImpl.h"

#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/ZeltHelper.h"
#include "services/AdManager.h"
#include "services/AdMobReport.h"
#include "services/promotion/AdSize.h"

namespace Larkspire::Promotion {

using Larkspire::Diagnostics::Debugger;

namespace {
constexpr AdManager::AdType kKind = AdManager::AdType::BANNER;
constexpr const char* kRecoverPoint = "click";
}  // namespace

// The table follows the numeric order of Status, so a new state needs its name at the same index:
// Show is 4 and gives names[4], "Show". A value outside 0 to 5 gives "None".
const char* StatusName(AdMobBannerImpl::Status status) {
    static const char* names[] = {"None", "Init", "Loading", "Loaded", "Show", "Hide"};
    const int i = static_cast<int>(status);
    return i >= 0 && i < 6 ? names[i] : "None";
}

AdMobBannerImpl::AdMobBannerImpl(const std::string& network, const std::string& key, bool bottom)
    : onBottom(bottom), adMobId(key), networkInConfig(network) {}

AdMobBannerImpl::AdMobBannerImpl(const std::string& key, bool bottom) : AdMobBannerImpl("admob", key, bottom) {}

// The handlers go first, so nothing the view raises while it is destroyed reaches this
// half-destroyed object.
AdMobBannerImpl::~AdMobBannerImpl() {
    handlers_.clear();
    if (admob_) admob_->Destroy();
}

// An empty name, as before the first load, is replaced by "unknown", so the reports never carry an
// empty adapter.
const std::string& AdMobBannerImpl::networkAdapterName() {
    if (networkAdapterName_.empty()) networkAdapterName_ = "unknown";
    return networkAdapterName_;
}

// A second call keeps the existing view and its handlers and only sets the status back to None.
void AdMobBannerImpl::Initialize() {
    if (!admob_) {
        // The adaptive size is taken for the orientation at this moment. A view made later, as by
        // Reload, is measured anew.
        const auto size = sdk::AdSize::CurrentOrientationAnchoredAdaptive(sdk::AdSize::FullWidth());
        admob_ = sdk::BannerView::Create(adMobId, size, onBottom ? sdk::AdPosition::Bottom : sdk::AdPosition::Top);
        auto post = AdMobReport::MainThreadPoster(life_);
        auto& view = *admob_;
        // The adapter name is read while the event is raised and travels with the post. The
        // captured pointer keeps the sender alive until the post runs, so comparing it with admob_
        // reliably drops a late answer from a view that Reload has replaced.
        handlers_.push_back(view.OnAdLoaded.Subscribe([this, post](sdk::Ad& sender) {
            post([this, ad = sender.shared_from_this(), adapter = sender.MediationAdapterClassName()] {
                if (ad == admob_) OnAdLoaded(adapter);
            });
        }));
        handlers_.push_back(view.OnAdFailedToLoad.Subscribe([this, post](sdk::Ad& sender, const std::string& message) {
            post([this, ad = sender.shared_from_this(), message] {
                if (ad == admob_) OnAdFailedToLoad(message);
            });
        }));
        handlers_.push_back(view.OnAdOpening.Subscribe([this, post](sdk::Ad& sender) {
            post([this, ad = sender.shared_from_this()] {
                Debugger::Assert(ad == admob_, "sender not match");
                OnAdOpening();
            });
        }));
        handlers_.push_back(view.OnPaidEvent.Subscribe([this, post](sdk::Ad& sender, const sdk::AdValue& value) {
            post([this, ad = sender.shared_from_this(), value, adapter = sender.MediationAdapterClassName()] {
                if (ad == admob_) OnPaidEvent(value, adapter);
            });
        }));
        handlers_.push_back(view.OnAdClosed.Subscribe([this, post](sdk::Ad& sender) {
            post([this, ad = sender.shared_from_this()] {
                Debugger::Assert(ad == admob_, "sender not match");
                OnAdClosed();
            });
        }));
        handlers_.push_back(view.OnAdLeavingApplication.Subscribe([this, post](sdk::Ad& sender) {
            post([this, ad = sender.shared_from_this()] {
                Debugger::Assert(ad == admob_, "sender not match");
                OnAdLeavingApplication();
            });
        }));
    }
    status = Status::None;
}

// Without a view the callback is neither stored nor called. A null callback leaves the earlier one
// in place, so after Reload the first caller still hears the result.
void AdMobBannerImpl::Load(std::function<void(bool)> callback) {
    Debugger::Assert(admob_ != nullptr, "AdMobBannerImpl] Load : Banner Instance is null");
    if (!admob_) {
        Debugger::Log("AdMobBannerImpl] Load : Banner Instance is null");
        return;
    }
    if (callback) admanagerCallback.OnAdLoad = std::move(callback);
    // Set before LoadAd, so an answer can't be overwritten by Loading afterwards.
    status = Status::Loading;
    admob_->LoadAd(AdMobReport::Request());
    Debugger::Log(std::string("AdMobBannerImpl] Load::this.status : ") + StatusName(status));
}

// A call while the banner is still loading changes nothing and is not remembered; the caller has
// to show it again once it has loaded.
void AdMobBannerImpl::Show() {
    Debugger::Assert(admob_ != nullptr, "AdMobBannerImpl] Show : Banner Instance is null");
    if (!admob_) return;
    Debugger::Log("AdMobBannerImpl] Banner.Show");
    if (IsLoadedImpl()) {
        admob_->Show();
        status = Status::Show;
    }
    Debugger::Log(std::string("AdMobBannerImpl] Show::this.status : ") + StatusName(status));
}

// Only a shown banner is hidden. Hide still counts as loaded, so a later Show needs no new load.
void AdMobBannerImpl::Hide() {
    Debugger::Assert(admob_ != nullptr, "AdMobBannerImpl] Hide : Banner Instance is null");
    if (!admob_) return;
    Debugger::Log("AdMobBannerImpl] OnHide");
    if (IsVisibleImpl()) {
        admob_->Hide();
        status = Status::Hide;
    }
    Debugger::Log(std::string("AdMobBannerImpl] Hide::this.status : ") + StatusName(status));
}

// Hide comes first because it needs the view, and the handlers go before the view does. The status
// ends at Init, yet IsLoadableImpl stays false until Initialize makes another view.
void AdMobBannerImpl::Destroy() {
    Debugger::Log("AdMobBannerImpl] Destroy()");
    if (!admob_) return;
    Hide();
    handlers_.clear();
    admob_->Destroy();
    admob_ = nullptr;
    status = Status::Init;
}

// The new view starts from Loading even if the old one was shown, and a successful load brings it
// to Loaded, not Show.
void AdMobBannerImpl::Reload() {
    if (!admob_) {
        Debugger::Log("AdMobBannerImpl] Reload() : admob instance is null");
        return;
    }
    Destroy();
    Initialize();
    Load(nullptr);
}

// The height comes from the ad manager's calculation, not from the view, so it can be asked for
// before a view exists.
int AdMobBannerImpl::GetBannerHeightInPixel() {
    const int height = AdManager::GetBannerHeightInPixel(AdSize::AdaptiveBanner);
    Debugger::Log("AdMobBannerImpl] GetBannerHeightInPixelImpl :" + std::to_string(height));
    return height;
}

bool AdMobBannerImpl::IsVisibleImpl() {
    return admob_ && status == Status::Show;
}

// The comparisons here and in IsLoadedImpl rest on the order of Status: None (0) and Init (1) are
// loadable, while Loaded (3), Show (4) and Hide (5) are loaded. Loading (2) is neither.
bool AdMobBannerImpl::IsLoadableImpl() {
    return admob_ && status < Status::Loading;
}

bool AdMobBannerImpl::IsLoadedImpl() {
    return admob_ && status > Status::Loading;
}

bool AdMobBannerImpl::IsHiddenImpl() {
    return admob_ && status == Status::Hide;
}

void AdMobBannerImpl::OnAdLoaded(const std::string& adapter) {
    networkAdapterName_ = AdMobReport::AdapterName(networkInConfig, adapter);
    if (!IsLoadedImpl()) status = Status::Loaded;  // a shown or hidden banner keeps its state
    Debugger::Log(std::string("AdMobBannerImpl] OnAdLoaded::this.status : ") + StatusName(status));
    Debugger::Log("AdMobBannerImpl] Banner.LResult : success");
    Debugger::Log("AdMobBannerImpl] adapterName : " + networkAdapterName());
    // Called after the status is set, so the callback may call Show straight away.
    Platform::SafeCallback(admanagerCallback.OnAdLoad, true);
}

// The callback stays stored, so it can hear false now and true later if the view loads after all.
void AdMobBannerImpl::OnAdFailedToLoad(const std::string& message) {
    // No retry: the front stays Loading until the view loads later or Reload runs.
    Platform::SafeCallback(admanagerCallback.OnAdLoad, false);
    Debugger::Log("AdMobBannerImpl] Banner.LResult : " + message);
}

void AdMobBannerImpl::OnAdOpening() {
    Debugger::Log("AdMobBannerImpl] OnAdOpening");
}

// Treated as the click. The delay is reported as 0 because this front keeps no show time, and the
// recover point set here is released in OnAdClosed.
void AdMobBannerImpl::OnAdLeavingApplication() {
    Debugger::Log("AdMobBannerImpl] OnAdLeavingApplication - AdapterClassName : " + networkAdapterName());
    AdMobReport::DelayLog("banner", networkAdapterName(), kKind, 0);
    AdMobReport::ImpressionAttribution("delay", "banner", networkAdapterName(), "banner");
    Platform::SetRecoverPoint(kRecoverPoint);
}

// Every close is reported as a successful click; unlike the interstitial front, this one keeps no
// click flag.
void AdMobBannerImpl::OnAdClosed() {
    Debugger::Log("AdMobBannerImpl] OnAdClosed");
    AdMobReport::ImpressionLog("success", "banner", networkAdapterName(), kKind);
    AdMobReport::GameAnalytics(sdk::GAAdAction::Clicked, sdk::GAAdType::Banner, networkAdapterName(), "");
    AdMobReport::ImpressionAttribution("success", "banner", networkAdapterName(), "banner");
    AdMobReport::Clicked("banner", networkAdapterName(), "banner");
    // Back from the advertiser's page: the click's mark must not outlive the ad.
    Platform::ReleaseRecoverPoint(kRecoverPoint);
}

// Uses the adapter captured with the payment event, not the name stored at the last load.
void AdMobBannerImpl::OnPaidEvent(const sdk::AdValue& value, const std::string& adapter) {
    AdMobReport::Paid("AdMobBannerImpl", adapter, value, kKind);
}

}  // namespace Larkspire::Promotion
