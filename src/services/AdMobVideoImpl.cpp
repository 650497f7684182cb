/*
 * Runs a rewarded ad through a repeating cycle of load, show, close and reload, with status
 * deciding which step may come next. Load creates the SDK ad and subscribes handlers that queue
 * the On... methods on the main thread. Show needs Status::Loaded and stores the zone, start time
 * and audio state that the later events use. OnAdRewarded only sets a flag; OnAdClosed reports the
 * result, answers the caller and starts the next load. Queued work is dropped when this object is
 * gone or the ad has been replaced.
 */
#include "services/AdMobVideoImpl.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"
#include "services/AdMobReport.h"

namespace Larkspire::Promotion {

using Larkspire::Diagnostics::Debugger;

namespace {
constexpr AdManager::AdType kKind = AdManager::AdType::VIDEO;
// OnAdOpening sets the recover point and OnAdClosed releases it by this name, so both must pass
// the same text.
constexpr const char* kRecoverPoint = "rewardvideoads";

float RealTime() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}
}  // namespace

AdMobVideoImpl::AdMobVideoImpl(const std::string& network, const std::string& key,
                               const std::vector<std::string>& placementIds)
    : videoKey(key), placementID(placementIds), networkInConfig(network) {}

AdMobVideoImpl::AdMobVideoImpl(const std::string& network, const std::string& key)
    : AdMobVideoImpl(network, key, std::vector<std::string>{"none"}) {}

AdMobVideoImpl::~AdMobVideoImpl() {
    // The handlers go before the ad, so destroying it raises no event here; actions already queued
    // find life_ expired and do nothing.
    Unsubscribe();
    if (admob_) admob_->Destroy();
}

const std::string& AdMobVideoImpl::networkAdapterName() {
    if (networkAdapterName_.empty()) networkAdapterName_ = "unknown";
    return networkAdapterName_;
}

void AdMobVideoImpl::Initialize() {
    Debugger::Log("AdMobVideoImpl] Initialize()");
    status = Status::Init;
}

void AdMobVideoImpl::Unsubscribe() {
    handlers_.clear();  // each token removes its handler
}

void AdMobVideoImpl::Load(std::function<void(bool)> onLoaded) {
    Debugger::Log("AdMobVideoImpl] Load()");
    // Loading starts only from Init: None is raised to Init first, and any other status answers
    // false at once and leaves the stored callback alone.
    if (status == Status::None) Initialize();
    if (status != Status::Init) {
        if (onLoaded) onLoaded(false);
        return;
    }
    // A null callback keeps the stored one, so the reloads after a close or a failure do not wipe
    // the caller's.
    if (onLoaded) admanagerCallback.OnAdLoad = std::move(onLoaded);
    // The ad of an earlier load goes first: no second set of handlers, no ad left behind.
    if (admob_) {
        Unsubscribe();
        admob_->Destroy();
        admob_ = nullptr;
    }
    admob_ = sdk::RewardedAd::Create(videoKey);
    auto post = AdMobReport::MainThreadPoster(life_);
    auto& ad = *admob_;
    handlers_.push_back(ad.OnAdLoaded.Subscribe([this, post](sdk::Ad& sender) {
        // The adapter name is read during the event and travels by value. The shared pointer keeps
        // the sending ad alive until the action runs, so a newer ad cannot reuse its address and
        // pass the comparison with admob_; an event from a replaced ad fails that test and is
        // dropped. The handlers below follow the same pattern.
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
    handlers_.push_back(ad.OnUserEarnedReward.Subscribe([this, post](sdk::Ad& sender, const sdk::Reward&) {
        post([this, ad = sender.shared_from_this()] {
            if (ad == admob_) OnAdRewarded();
        });
    }));
    admob_->LoadAd(AdMobReport::Request());
}

bool AdMobVideoImpl::IsLoadedImpl() {
    Debugger::Log("AdMobVideoImpl] IsLoaded()");
    return status == Status::Loaded;
}

bool AdMobVideoImpl::IsLoadableImpl() {
    Debugger::Log("AdMobVideoImpl] IsLoadable()");
    // Compares by enum order, so moving the enumerators of Status would change the answer.
    return status < Status::Loading;
}

bool AdMobVideoImpl::IsAvailableImpl() {
    // Asks the SDK's ad directly, while IsLoadedImpl reads status, which changes only when the
    // queued event runs; the two can differ for a moment.
    return admob_ && admob_->IsLoaded();
}

void AdMobVideoImpl::OnAdLoaded(const std::string& adapter) {
    Debugger::Log("AdMobVideoImpl] OnAdLoaded");
    // Status and adapter name are set before the callback, because a callback that calls Show at
    // once needs Loaded to be accepted and the name for its reports.
    status = Status::Loaded;
    networkAdapterName_ = AdMobReport::AdapterName(networkInConfig, adapter);
    Platform::SafeCallback(admanagerCallback.OnAdLoad, true);
    Debugger::Log("AdMobVideoImpl] adapterName : " + networkAdapterName());
}

void AdMobVideoImpl::OnAdFailedToLoad(const std::string& message) {
    Debugger::Log("AdMobVideoImpl] OnAdFailedToLoad");
    Platform::SafeCallback(admanagerCallback.OnAdLoad, false);
    std::weak_ptr<char> life = life_;
    TaskManager::DoSecondsAfter(
        [this, life] {
            // The object may be gone after the wait, so the token is tested before any member is
            // touched. Status must be Init or Load would refuse; another failure schedules another
            // wait, with no limit on the number of tries.
            if (life.expired()) return;
            status = Status::Init;
            Load(nullptr);
        },
        30);
    Debugger::Log("AdMobVideoImpl] OnAdFailedToLoad Reason : " + message);
}

void AdMobVideoImpl::Show(const std::string& zone, std::function<void(bool)> onClosed) {
    Debugger::Log("AdMobVideoImpl] Video.Show");
    // The "chance" reports come before the status check, so a refused show is counted too.
    AdMobReport::ImpressionLog("chance", zone, networkAdapterName(), kKind);
    AdMobReport::ImpressionAttribution("chance", zone, networkAdapterName(), AdMobReport::KindName(kKind));
    if (onClosed) admanagerCallback.OnRewarded = onClosed;
    if (status == Status::Loaded) {
        // The pause state is read before it is overwritten; the other way round, the close would
        // restore true and leave the game silent.
        alBak = engine::AudioListener::pause();
        status = Status::Show;
        engine::AudioListener::SetPause(true);
        showInvokeTime = RealTime();
        // The SDK's later events carry no zone, so their reports take it from here.
        targetZone = zone;
        if (auto* manager = AdManager::Instance()) manager->VideoAdShown(true);
        admob_->Show();
        return;
    }
    // Refused within the call, as the front has always answered.
    if (onClosed) onClosed(false);
    AdMobReport::GameAnalytics(sdk::GAAdAction::FailedShow, sdk::GAAdType::RewardedVideo, networkAdapterName(), zone);
}

void AdMobVideoImpl::OnAdOpening() {
    Debugger::Log("AdMobVideoImpl] OnAdOpening");
    // The time from Show to the ad opening: a call at 100.0 s and an opening at 101.5 s report
    // 1.5.
    const float seconds = RealTime() - showInvokeTime;
    AdMobReport::DelayLog(targetZone, networkAdapterName(), kKind, seconds);
    AdMobReport::DelayAttribution(targetZone, networkAdapterName(), AdMobReport::KindName(kKind), seconds);
    Platform::SetRecoverPoint(kRecoverPoint);
}

void AdMobVideoImpl::OnAdRewarded() {
    Debugger::Log("AdMobVideoImpl] OnAdRewarded");
    // Nothing is granted yet; OnAdClosed passes the flag to the caller.
    isCompleteShow = true;
}

void AdMobVideoImpl::OnAdClosed() {
    Debugger::Log("AdMobVideoImpl] Video.Close");
    const char* result = isCompleteShow ? "success" : "fail";
    AdMobReport::ImpressionLog(result, targetZone, networkAdapterName(), kKind);
    AdMobReport::GameAnalytics(sdk::GAAdAction::Show, sdk::GAAdType::RewardedVideo, networkAdapterName(), targetZone);
    if (isCompleteShow)
        AdMobReport::GameAnalytics(sdk::GAAdAction::RewardReceived, sdk::GAAdType::RewardedVideo,
                                   networkAdapterName(), targetZone);
    AdMobReport::ImpressionAttribution(result, targetZone, networkAdapterName(), AdMobReport::KindName(kKind));
    // Back to Init before the callback and the reload, since Load refuses any status but None and
    // Init.
    status = Status::Init;
    engine::AudioListener::SetPause(alBak);
    // The ad never sent the player away: its mark must not swallow the next genuine resume.
    Platform::ReleaseRecoverPoint(kRecoverPoint);
    // The callback is moved out and its slot emptied before the call, so one that the callback
    // itself stores through a new Show is not erased afterwards.
    auto onRewarded = std::move(admanagerCallback.OnRewarded);
    admanagerCallback.OnRewarded = nullptr;
    Platform::SafeCallback(onRewarded, isCompleteShow);
    // Cleared only after the answer has used it, so the next ad starts without a reward.
    isCompleteShow = false;
    Load(nullptr);
}

void AdMobVideoImpl::OnPaidEvent(const sdk::AdValue& value, const std::string& adapter) {
    AdMobReport::Paid("AdMobVideoImpl", adapter, value, kKind);
}

void AdMobVideoImpl::Destroy() {
    Debugger::Log("AdMobVideoImpl] Destroy()");
    if (!admob_) {
        Debugger::Log("AdMobVideoImpl] Destroy() : admob instance is null");
        return;
    }
    Unsubscribe();
    admob_->Destroy();  // the SDK's ad too, not only our handle
    admob_ = nullptr;
    // Init rather than None, so a later Load can start again with a new ad.
    status = Status::Init;
}

}  // namespace Larkspire::Promotion
