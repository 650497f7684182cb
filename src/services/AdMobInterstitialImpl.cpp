/*
 * Runs an interstitial through a repeating cycle: load, show, close, load again. Each load makes a
 * fresh SDK ad with its own handlers, and the status decides whether a load may start. Show stores
 * the zone, the start time, the audio state and the callbacks, which the ad's later events use for
 * reports, sound and answers. A failed load, a close or an ad that isn't ready at Show brings the
 * status back to Init, from where Load starts the next round.
 */
#include "services/AdMobInterstitialImpl.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"
#include "services/AdMobReport.h"

namespace Larkspire::Promotion {

using Larkspire::Diagnostics::Debugger;

namespace {
constexpr AdManager::AdType kKind = AdManager::AdType::INTERSTITIAL;

float RealTime() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}
}  // namespace

AdMobInterstitialImpl::AdMobInterstitialImpl(const std::string& key, const std::vector<std::string>& placementIds)
    : interstitialKey(key), placementID(placementIds) {}

AdMobInterstitialImpl::AdMobInterstitialImpl(const std::string& key)
    : AdMobInterstitialImpl(key, std::vector<std::string>{"none"}) {}

// Doesn't go through Destroy(), which asserts that an ad exists; here there may be none.
AdMobInterstitialImpl::~AdMobInterstitialImpl() {
    Unsubscribe();
    if (admob_) admob_->Destroy();
}

const std::string& AdMobInterstitialImpl::networkAdapterName() {
    if (networkAdapterName_.empty()) networkAdapterName_ = "unknown";
    return networkAdapterName_;
}

// Creates nothing: the SDK ad is made in Load, because each load needs a new one.
void AdMobInterstitialImpl::Initialize() {
    Debugger::Log("AdMobInterstitialImpl] OnInit()");
}

// Must run before an ad is dropped, so that its remaining events no longer call into this front.
void AdMobInterstitialImpl::Unsubscribe() {
    handlers_.clear();
}

bool AdMobInterstitialImpl::IsLoadedImpl() {
    return status == Status::Loaded;
}

bool AdMobInterstitialImpl::IsLoadableImpl() {
    return status < Status::Loading;
}

// Starts a load only from a loadable status. A refused call returns without storing or calling
// onLoaded, so the caller gets no answer from it.
void AdMobInterstitialImpl::Load(std::function<void(bool)> onLoaded) {
    if (status == Status::None) {
        status = Status::Init;
    } else if (!IsLoadableImpl()) {
        Debugger::LogWarning(std::string("AdMobInterstitialImpl] Load(). Not loadable status : ") + StatusName(status));
        return;
    }
    status = Status::Loading;
    // An ad left from an earlier load goes first, with its handlers.
    if (admob_) {
        Unsubscribe();
        admob_->Destroy();
        admob_ = nullptr;
    }
    admob_ = sdk::InterstitialAd::Create(interstitialKey);
    // A null callback keeps the earlier one, so the automatic loads after a close or a failure
    // report to the caller that last passed one.
    if (onLoaded) admanagerCallback.OnAdLoad = std::move(onLoaded);
    auto post = AdMobReport::MainThreadPoster(life_);
    auto& ad = *admob_;
    // Each handler posts its work with the sender held alive, and the work runs only if that
    // sender is still the current ad. An event posted by an ad that has since been replaced is
    // thus ignored.
    handlers_.push_back(ad.OnAdLoaded.Subscribe([this, post](sdk::Ad& sender) {
        post([this, ad = sender.shared_from_this(), adapter = sender.MediationAdapterClassName()] {
            if (ad == admob_) OnAdLoaded(adapter);
        });
    }));
    handlers_.push_back(ad.OnAdFailedToLoad.Subscribe([this, post](sdk::Ad& sender, const std::string& message) {
        post([this, ad = sender.shared_from_this(), message] {
            if (ad == admob_) OnAdFailedToLoad(message);
        });
    }));
    handlers_.push_back(ad.OnAdOpening.Subscribe([this, post](sdk::Ad& sender) {
        post([this, ad = sender.shared_from_this()] {
            if (ad == admob_) OnAdOpening();
        });
    }));
    handlers_.push_back(ad.OnPaidEvent.Subscribe([this, post](sdk::Ad& sender, const sdk::AdValue& value) {
        post([this, ad = sender.shared_from_this(), value, adapter = sender.MediationAdapterClassName()] {
            if (ad == admob_) OnPaidEvent(value, adapter);
        });
    }));
    handlers_.push_back(ad.OnAdClosed.Subscribe([this, post](sdk::Ad& sender) {
        post([this, ad = sender.shared_from_this()] {
            if (ad == admob_) OnAdClosed();
        });
    }));
    handlers_.push_back(ad.OnAdLeavingApplication.Subscribe([this, post](sdk::Ad& sender) {
        post([this, ad = sender.shared_from_this()] {
            if (ad == admob_) OnAdLeavingApplication();
        });
    }));
    admob_->LoadAd(AdMobReport::Request());
}

void AdMobInterstitialImpl::OnAdLoaded(const std::string& adapter) {
    // The order's network is always "admob" here, so the SDK names the adapter.
    networkAdapterName_ = AdMobReport::AdapterName(networkInConfig, adapter);
    Platform::SafeCallback(admanagerCallback.OnAdLoad, true);
    status = Status::Loaded;
    // A click belongs to one ad, so the flag must not carry over from the last one.
    didClicked = false;
    Debugger::Log("AdMobInterstitialImpl] Interstitial.LResult : success");
    Debugger::Log("AdMobInterstitialImpl] adapterName : " + networkAdapterName());
}

// Destroy runs before the callback, so the failed ad is gone and the status is Init when the
// caller hears false.
void AdMobInterstitialImpl::OnAdFailedToLoad(const std::string& message) {
    Destroy();
    Platform::SafeCallback(admanagerCallback.OnAdLoad, false);
    Debugger::Log("AdMobInterstitialImpl] Interstitial.LResult : " + message);
    // The token dies with this object. The delayed task has to test it before touching any member,
    // since this may no longer exist after 30 seconds.
    std::weak_ptr<char> life = life_;
    // Every failure plans the next attempt: one at second 0 loads again at second 30, and if that
    // load fails at second 32 the next follows at second 62.
    TaskManager::DoSecondsAfter(
        [this, life] {
            if (life.expired()) return;
            status = Status::Init;
            Load(nullptr);
        },
        30);
}

// Whether the ad can show is asked of the SDK, not read from the status. The "chance" reports go
// out in either case, so they count attempts rather than ads displayed.
void AdMobInterstitialImpl::Show(const std::string& zone, std::function<void()> onShown,
                                 std::function<void(bool)> onClosed) {
    Debugger::Assert(admob_ != nullptr,
                     std::string("AdMobInterstitialImpl] OnShow() : admob is null") + StatusName(status));
    const bool ready = admob_ && admob_->IsLoaded();
    Debugger::Assert(ready, "AdMobInterstitialImpl] OnShow() : admob is not loaded");
    AdMobReport::ImpressionLog("chance", zone, networkAdapterName(), kKind);
    AdMobReport::ImpressionAttribution("chance", zone, networkAdapterName(), AdMobReport::KindName(kKind));
    Debugger::Log("name = " + networkInConfig + ", networkAdapterName : " + networkAdapterName());
    Debugger::Log("AdMobInterstitialImpl] Interstitial.Show");
    status = Status::Show;
    // Remembers whether audio was already paused. If it was, OnAdClosed leaves it paused instead
    // of switching the game's sound on.
    alBak = engine::AudioListener::pause();
    showInvokeTime = RealTime();
    targetZone = zone;
    admanagerCallback.OnAdShown = std::move(onShown);
    admanagerCallback.OnAdClosed = std::move(onClosed);
    if (ready) {
        // From here on the ad's events do the rest: OnAdOpening calls the shown callback and
        // OnAdClosed the closed one.
        admob_->Show();
        return;
    }
    // The task holds its own copy of the callback, so the answer doesn't depend on this front
    // still existing. It comes after Show has returned, and the shown callback isn't called.
    TaskManager::DoNextFrame([closed = admanagerCallback.OnAdClosed] { Platform::SafeCallback(closed, false); });
    AdMobReport::GameAnalytics(sdk::GAAdAction::FailedShow, sdk::GAAdType::Interstitial, networkAdapterName(), zone);
    // Left in Show nothing would load it again: the ad goes, the front loads anew.
    if (admob_) Destroy();
    // Needed when there was no ad: Destroy was skipped then, and the status would still be Show.
    status = Status::Init;
    Load(nullptr);
}

// The delay runs from the call of Show to the opening: called at 100.0 and opened at 101.5, it is
// reported as 1.5 seconds.
void AdMobInterstitialImpl::OnAdOpening() {
    Debugger::Log("AdMobInterstitialImpl] OnAdOpening");
    const float seconds = RealTime() - showInvokeTime;
    AdMobReport::DelayLog(targetZone, networkAdapterName(), kKind, seconds);
    AdMobReport::DelayAttribution(targetZone, networkAdapterName(), AdMobReport::KindName(kKind), seconds);
    engine::AudioListener::SetPause(true);
    Platform::SafeCallback(admanagerCallback.OnAdShown);
}

// Only notes the click; the reports and the closed callback use it when the ad closes.
void AdMobInterstitialImpl::OnAdLeavingApplication() {
    Debugger::Log("AdMobInterstitialImpl] OnAdLeavingApplication");
    didClicked = true;
}

// Reports first, then frees the status and restores the sound, so the closed callback runs with
// audio as it was before Show. It receives true only after a click.
void AdMobInterstitialImpl::OnAdClosed() {
    Debugger::Log("AdMobInterstitialImpl] OnAdClosed");
    Debugger::Log(std::string("AdMobInterstitialImpl] Interstitial.Close clicked : ") + (didClicked ? "True" : "False"));
    // "fail" means closed without a click, not that the ad failed to show.
    const char* result = didClicked ? "success" : "fail";
    AdMobReport::ImpressionLog(result, targetZone, networkAdapterName(), kKind);
    AdMobReport::GameAnalytics(sdk::GAAdAction::Show, sdk::GAAdType::Interstitial, networkAdapterName(), targetZone);
    if (didClicked)
        AdMobReport::GameAnalytics(sdk::GAAdAction::Clicked, sdk::GAAdType::Interstitial, networkAdapterName(),
                                   targetZone);
    AdMobReport::ImpressionAttribution(result, targetZone, networkAdapterName(), AdMobReport::KindName(kKind));
    if (didClicked) AdMobReport::Clicked("interstitial", networkAdapterName(), targetZone);
    status = Status::Init;
    engine::AudioListener::SetPause(alBak);
    Platform::SafeCallback(admanagerCallback.OnAdClosed, didClicked);
    // The callback may already have dropped the ad, and Destroy asserts that there is one. The
    // reload comes last, once this ad is finished with.
    if (admob_) Destroy();
    Load(nullptr);
}

void AdMobInterstitialImpl::OnPaidEvent(const sdk::AdValue& value, const std::string& adapter) {
    AdMobReport::Paid("AdMobInterstitialImpl", adapter, value, kKind);
}

// Ends in Init even without an ad, so Load is possible afterwards. Stored callbacks are kept.
void AdMobInterstitialImpl::Destroy() {
    Debugger::Log("AdMobInterstitialImpl] Destroy()");
    Debugger::Assert(admob_ != nullptr, "AdMobInterstitialImpl] Destroy() : admob is null");
    if (admob_) {
        Unsubscribe();
        admob_->Destroy();
        admob_ = nullptr;
    }
    status = Status::Init;
}

}  // namespace Larkspire::Promotion
