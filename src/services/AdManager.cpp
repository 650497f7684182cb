/*
 * Creates, loads and shows the banner, interstitial and video ads and decides when an interstitial
 * may appear. Awake reads the configuration, starts the mediation helper, creates the ad objects
 * and already loads the video; Run comes later, applies the mode and loads the banner and
 * interstitial. The full-screen calls check readiness, raise the shared events around the ad and
 * hand the result to the caller. The instance, helper, configuration and backdrop rectangle are
 * static state behind S(), while ad callbacks hold a Ref or weak_ptr because they can outlive the
 * manager.
 */
#include "services/AdManager.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "platform/TaskManager.h"
#include "services/promotion/Banner.h"
#include "services/promotion/Configuration.h"
#include "services/promotion/Interstitial.h"
#include "services/promotion/Video.h"

namespace {

using Larkspire::Diagnostics::Debugger;
namespace Promotion = Larkspire::Promotion;

// Above every canvas of the game; the ad network's own card sits higher still.
constexpr int kBackdropSortingOrder = 30000;

// The helper and configuration outlast the component: OnDestroy clears only the instance, and
// Reset clears the rest except the resume subscription.
struct Statics {
    engine::Ref<AdManager> instance;
    std::shared_ptr<Promotion::IMediationHelper> helper;
    std::shared_ptr<Promotion::Configuration> config;
    AdManager::Rect backdropRect;
    engine::Subscription resume;
};

Statics& S() {
    static Statics s;
    return s;
}

const char* Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Returns a reference so that the factory can be set from outside; that has to happen before Awake
// invokes it.
AdManager::MediationHelperFactory& AdManager::CreateMediationHelper() {
    static MediationHelperFactory factory;
    return factory;
}

std::shared_ptr<Promotion::IMediationHelper> AdManager::mediationHelper() {
    return S().helper;
}

AdManager* AdManager::Instance() {
    return S().instance.get_if();
}

std::shared_ptr<Promotion::Configuration> AdManager::Config() {
    return S().config;
}

// The three events belong to the process, not to a manager, so listeners stay subscribed when a
// manager is replaced, until Reset clears them.
engine::Event<AdManager::AdType>& AdManager::OnPrevShow() {
    static engine::Event<AdType> e;
    return e;
}
engine::Event<AdManager::AdType>& AdManager::OnShown() {
    static engine::Event<AdType> e;
    return e;
}
engine::Event<AdManager::AdType>& AdManager::OnClosed() {
    static engine::Event<AdType> e;
    return e;
}

const AdManager::Rect& AdManager::bannerBgRect() {
    return S().backdropRect;
}

void AdManager::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "AdManager", [] {
        // If the hook runs again, a live subscription is kept; a second one would handle each
        // resume twice.
        if (S().resume.Active()) return;
        S().resume = Larkspire::Platform::OnEnterFromApplicationPause().Subscribe(
            [] { OnEnterFromApplicationPause(); });
    });
}

void AdManager::OnEnterFromApplicationPause() {
    // A set videoAdShown holds back the interstitial for one resume, as the flag is cleared below.
    if (AdManager* manager = Instance(); manager && !manager->videoAdShown)
        manager->ShowInterstitial("resume", true, nullptr);
    // The instance is looked up again because showing an ad raises events, and a listener may have
    // ended the manager.
    if (AdManager* manager = Instance()) manager->videoAdShown = false;
}

void AdManager::Reset() {
    S().instance = nullptr;
    S().helper.reset();
    S().config.reset();
    S().backdropRect = {};
    OnPrevShow().Clear();
    OnShown().Clear();
    OnClosed().Clear();
}

float AdManager::RealTime() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

// The order matters: the ad objects come from the configuration, and the backdrop's height comes
// from the helper. Without a configuration Awake stops early, which leaves no backdrop and creates
// no ad objects.
void AdManager::Awake() {
    S().instance = engine::Ref<AdManager>(this);
    S().config = Promotion::Configuration::GetConfig();
    if (!S().config) {
        Debugger::Assert(false, "AdManager.Awake configuration is null");
        return;
    }
    S().helper = CreateMediationHelper().Invoke();
    // The network always registers one; without it nothing can start.
    Debugger::Assert(S().helper != nullptr, "AdManager.Awake mediation helper is null");
    if (S().helper) S().helper->Initialize();
    CreateAdsInstance();
    CreateBannerBG();
    // Video is loaded here without waiting for Run, so it can be ready before the manager is
    // running.
    if (useVideo) RunVideoAds();
}

void AdManager::OnDestroy() {
    // Only the registered manager clears the slot, so the end of an older one can't remove its
    // successor.
    if (S().instance == this) S().instance = nullptr;
}

// Turns the configured orders into ad objects. If two usable orders have the same type, the later
// one replaces the object of the earlier.
void AdManager::CreateAdsInstance() {
    for (const Promotion::Order& o : S().config->order) {
        std::string key = o.primaryKey;
        std::string lower = key;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // An entry is skipped when its key is empty or reads "none" in any case, such as "None" or
        // "NONE"; its use flag then stays as it was.
        if (key.empty() || lower == "none") continue;
        const std::vector<std::string> ids = o.placementID.value_or(std::vector<std::string>{});
        switch (o.adType) {
            case AdType::INTERSTITIAL:
                useInterstitial = true;
                InterstitialInst = Promotion::Interstitial::Create(o.adNetwork, key, ids);
                break;
            case AdType::VIDEO:
                useVideo = true;
                VideoInst = Promotion::Video::Create(o.adNetwork, key, ids);
                break;
            case AdType::BANNER:
                useBanner = true;
                BannerInst = Promotion::Banner::Create(o.adNetwork, key, true);
                break;
            case AdType::NONE:
                break;
        }
    }
}

void AdManager::CreateBannerBG() {
    const float h = static_cast<float>(GetBannerHeightInPixel(Promotion::AdSize::None));
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // On a 720 by 1280 screen with a banner 100 high this stores {0, 1180, 720, 1280}. The image
    // below is instead anchored to the bottom edge and only 100 high.
    S().backdropRect = {0, height - h, width, height};

    // Our renderer has no immediate-mode pass: the backdrop is a screen canvas of its own with a
    // 70% black image over the rectangle's on-screen part, shown while the banner is.
    auto object = engine::GameObject::Create("BannerBackdrop", &transform());
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kBackdropSortingOrder;
    object->AddComponent<engine::RectTransform>()->Stretch();
    auto image = engine::GameObject::Create("Image", &object->transform());
    auto* rect = image->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, h};
    auto* fill = image->AddComponent<engine::Image>();
    fill->SetColor({0, 0, 0, 0.7f});
    // The backdrop is for the eye only; as a raycast target it would catch touches meant for what
    // lies beneath.
    fill->raycastTarget = false;
    object->SetActive(false);
    backdrop = engine::Ref<engine::GameObject>(object.get());
}

engine::GameObject* AdManager::BannerBackdrop() const {
    return backdrop.get_if();
}

// The banner's visibility is polled each frame, so showing, hiding or stopping needs no extra call
// for the backdrop. The comparison avoids setting the same active state again.
void AdManager::LateUpdate() {
    engine::GameObject* object = backdrop.get_if();
    if (!object) return;
    const bool show = running && BannerInst && BannerInst->IsVisible();
    if (object->activeSelf() != show) object->SetActive(show);
}

void AdManager::RunVideoAds() {
    Debugger::Log("AdManager.RunVideoAds");
    if (VideoInst && VideoInst->IsLoadable()) VideoInst->Load(nullptr);
}

void AdManager::Run(int m) {
    Debugger::Log("AdManager.Run");
    // In this case running stays false, so interstitials are refused as well. The video check
    // doesn't look at running, so a loaded video can still be shown.
    if (Larkspire::Profile::IsBigMouth()) {
        Debugger::Log("AdManager.Run - Stop because user is BigMouth.");
        return;
    }
    if (running) {
        Debugger::Log("AdManager.Run Already Running!!");
        return;
    }
    running = true;
    Debugger::Assert(S().config != nullptr, "AdManager.Run configuration is null");
    mode = m;
    Debugger::Log("AdManager.Run - Mode : " + std::to_string(m) + " Ads Type");
    // The default mode keeps the flags set so far. Another mode is a bit mask that replaces all
    // three: Interstitial | Banner turns video off. A flag alone shows nothing, since the ad
    // object must exist too.
    if (mode != kDefaultMode) {
        useInterstitial = (mode & AdManagerMode::Interstitial) != 0;
        useVideo = (mode & AdManagerMode::Video) != 0;
        useBanner = (mode & AdManagerMode::Banner) != 0;
    }
    Debugger::Log(std::string("AdManager.Run use Video : ") + Flag(useVideo) +
                  ", Interstiial : " + Flag(useInterstitial) + ", Banner : " + Flag(useBanner));
    // Awake may have loaded a video before the mode was known, so one that isn't wanted is dropped
    // here.
    if (!useVideo && VideoInst) VideoInst->Destroy();
    if (useBanner && BannerInst) RunBannerAds();
    if (useInterstitial && InterstitialInst) RunInterstitialAds();
}

void AdManager::RunBannerAds() {
    Debugger::Log("AdManager.RunBannerAds");
    BannerInst->Initialize();
    if (!BannerInst->IsLoadable()) return;
    // The callback is handed to the banner itself, so it holds a weak reference; a shared one
    // could keep the banner alive through its own callback.
    std::weak_ptr<Promotion::Banner> weak = BannerInst;
    BannerInst->Load([weak](bool success) {
        auto banner = weak.lock();
        if (!banner) return;
        const bool loaded = banner->IsLoaded();
        const bool hidden = banner->IsHidden();
        Debugger::Log(std::string("BannerInst.Load::Callback from AdManager.RunBannerAds::success:") +
                      Flag(success) + ",BannerInst.IsLoaded:" + Flag(loaded) +
                      ", BannerInst.IsHidden:" + Flag(hidden));
        // The hidden state is read when loading ends, so a banner that reports itself hidden by
        // then is not brought up.
        if (success && loaded && !hidden) banner->Show();
    });
}

void AdManager::RunInterstitialAds() {
    Debugger::Log("AdManager.RunInterstitialAds");
    if (InterstitialInst->IsLoadable()) InterstitialInst->Load(nullptr);
}

// The video object is left alone and the pointers stay set; only the banner and interstitial in
// use are destroyed. Clearing running lets Run work again.
void AdManager::Stop() {
    Debugger::Log("AdManager.Stop");
    if (!running) {
        Debugger::LogWarning("AdManager.Stop AdManager is not running..");
        return;
    }
    if (useBanner && BannerInst) BannerInst->Destroy();
    if (useInterstitial && InterstitialInst) InterstitialInst->Destroy();
    running = false;
}

void AdManager::SkipInterstitial(float seconds) {
    Debugger::Log("AdManager.SkipInterstitialForSeconds : " + engine::FormatFloat(seconds));
    // Called at 100 s with 30, this blocks interstitials until 130 s. A later call replaces the
    // end time, even with an earlier one.
    timeOfEndSkip = RealTime() + seconds;
}

// Runs the cheap checks first, then the timing, then whether the ad is loaded. It is not a pure
// query, because it can use up skipInterstitial.
bool AdManager::IsPossibleToShowInterstitial(const std::string& zone, bool isEnter) {
    if (!running) {
        Debugger::LogWarning("AdManager.IsPossibleToShowInterstitial Running is false");
        return false;
    }
    if (skipInterstitial) {
        Debugger::Log("Flag skipInterstitial is true.");
        // The flag is good for one refusal. It is spent even if no ad was ready, but not while the
        // manager is stopped, since that test comes earlier.
        skipInterstitial = false;
        return false;
    }
    if (!InterstitialInst) {
        Debugger::Log("AdManager.IsPossibleToShowInterstitial interstitial instance is null");
        return false;
    }
    Debugger::Assert(S().config != nullptr, "AdManager.IsPossibleToShowInterstitial configuration is null");
    if (!S().config) return false;
    if (!IsTimeToShow(zone, isEnter)) return false;
    return InterstitialInst->IsLoaded();
}

// Gives the matching zone if an interstitial is due, else null. The configuration must not be
// null; the caller has checked it.
const Promotion::InterstitialZone* AdManager::IsTimeToShow(const std::string& zoneName, bool isEnter) {
    const float now = RealTime();
    if (timeOfEndSkip > now) return nullptr;
    const Promotion::InterstitialZone* zone = S().config->GetZoneByCondition(zoneName, isEnter);
    if (!zone) return nullptr;
    // The comparison is strict: with the last display at 100 s and an Interval of 30, a call at
    // exactly 130 s is still refused.
    if (now - lastDisplayTime > static_cast<float>(zone->Interval)) return zone;
    Debugger::Log("AdManager.IsIntervalPassed fail. " + zoneName + " Wait for more " +
                  engine::FormatFloat(lastDisplayTime + static_cast<float>(zone->Interval) - now) +
                  " seconds");
    return nullptr;
}

// A refusal reaches the caller in the next frame, not inside its own call. The task captures no
// manager, so it doesn't depend on one still existing.
void AdManager::CallbackNextFrame(std::function<void(bool)> callback, bool value) {
    if (!callback) return;
    TaskManager::DoNextFrame([callback = std::move(callback), value] { callback(value); });
}

// Raises OnPrevShow, then OnShown when the ad reports that it is up, then OnClosed at the end. A
// refused call raises none of them and only answers false through the callback.
void AdManager::ShowInterstitial(const std::string& zone, bool isEnter, std::function<void(bool)> onClose) {
    if (!IsPossibleToShowInterstitial(zone, isEnter)) {
        CallbackNextFrame(std::move(onClose), false);
        return;
    }
    if (OnPrevShow().HasListeners()) OnPrevShow().Raise(AdType::INTERSTITIAL);
    videoAdShown = false;
    engine::Ref<AdManager> self(this);
    std::weak_ptr<Promotion::Interstitial> front = InterstitialInst;
    InterstitialInst->Show(
        zone,
        [self, front] {
            if (auto ad = front.lock()) OnShown().Raise(ad->AdType);
            if (AdManager* m = self.get_if()) m->interAdShown = true;
        },
        [self, front, onClose = std::move(onClose)](bool result) {
            // The caller's callback runs before the counters and OnClosed, so it still sees the
            // old values. It may also end the manager, which is why the Ref is tested after it.
            if (onClose) onClose(result);
            if (AdManager* m = self.get_if()) {
                m->ImpressionCount(m->impressionCount + 1);
                // The interval counts from the closing of the ad, not from its opening.
                m->LastDisplayTime(RealTime());
            }
            // The type comes from the ad if it still exists, else from the fallback, so listeners
            // are told either way.
            OnClosed().Raise(front.lock() ? front.lock()->AdType : AdType::INTERSTITIAL);
        });
}

// Unlike the interstitial check, this needs neither a running manager nor an elapsed interval; a
// loaded video is enough.
bool AdManager::IsPossibleToShowVideo() {
    Debugger::Assert(S().config != nullptr, "AdManager.IsPossibleToShowVideo configuration is null");
    if (!S().config) return false;
    if (!VideoInst) {
        Debugger::Log("AdManager.IsPossibleToShowVideo video instance is null");
        return false;
    }
    return VideoInst->IsLoaded();
}

// Follows the interstitial's path but passes no callback for the moment of showing, so OnShown is
// not raised here.
void AdManager::ShowVideo(const std::string& zone, std::function<void(bool)> onClose) {
    if (!IsPossibleToShowVideo()) {
        CallbackNextFrame(std::move(onClose), false);
        return;
    }
    if (OnPrevShow().HasListeners()) OnPrevShow().Raise(AdType::VIDEO);
    engine::Ref<AdManager> self(this);
    std::weak_ptr<Promotion::Video> front = VideoInst;
    VideoInst->Show(zone, [self, front, onClose = std::move(onClose)](bool result) {
        if (onClose) onClose(result);
        if (AdManager* m = self.get_if()) {
            m->ImpressionCount(m->impressionCount + 1);
            // Videos share the display time with interstitials: after one closes at 200 s, a zone
            // with an Interval of 60 is refused up to and including 260 s.
            m->LastDisplayTime(RealTime());
        }
        OnClosed().Raise(front.lock() ? front.lock()->AdType : AdType::VIDEO);
    });
}

void AdManager::ImpressionCount(int value) {
    impressionCount = value;
    Debugger::Log("AdManager.ImpressionCount : " + std::to_string(value));
}

void AdManager::LastDisplayTime(float value) {
    lastDisplayTime = value;
    Debugger::Log("AdManager.LastDisplayTime : " + engine::FormatFloat(value));
}

// Answers whether an interstitial or video object was created; whether one was ever on screen is
// not consulted.
bool AdManager::HasDisplayedFullScreen() const {
    return InterstitialInst != nullptr || VideoInst != nullptr;
}

// Shows only a banner that is already loaded. It neither starts a load nor remembers the request.
void AdManager::ShowBanner() {
    Debugger::Log("AdManager.ShowBanner");
    if (!BannerInst) {
        Debugger::Log("AdManager.ShowBanner : Banner Instance is null");
    } else if (BannerInst->IsLoaded()) {
        BannerInst->Show();
    } else {
        Debugger::Log("AdManager.ShowBanner : The banner hasn't loaded yet!");
    }
}

void AdManager::HideBanner() {
    Debugger::Log("AdManager.HideBanner");
    if (BannerInst)
        BannerInst->Hide();
    else
        Debugger::Log("AdManager.HideBanner : Banner Instance is null");
}

void AdManager::BannerReload() {
    if (BannerInst) BannerInst->Reload();
}

void AdManager::SetAdsMuted(bool muted) {
    // Without a helper the setting is dropped, not kept for later.
    if (S().helper) S().helper->SetAdsMuted(muted);
}

int AdManager::GetBannerHeightInPixel(Promotion::AdSize size) {
    // Before the helper exists the height is 0, which would give the backdrop no area; Awake
    // therefore sets up the helper first.
    if (!S().helper) return 0;
    return S().helper->GetBannerHeightInPixel(size);
}
