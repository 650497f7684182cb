#pragma once
// The game's one advertising component. It reads the advertising configuration, makes one banner,
// one interstitial and one rewarded-video front through the factories the ad network registers,
// runs and stops advertising by run-mode bits, decides whether an interstitial may show for a zone
// now (the interstitial gate), shows full-screen ads with close callbacks, keeps the impression
// counters and draws a dark backdrop behind a visible banner. The "Play" scene carries it on an
// object made before the director's, so it exists from the director's start on.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/promotion/AdSize.h"
#include "services/promotion/FactoryEvent.h"
#include "services/promotion/IMediationHelper.h"

namespace engine {
class GameObject;
}

namespace Larkspire::Promotion {
class Banner;
class Interstitial;
class Video;
class Configuration;
class InterstitialZone;
}  // namespace Larkspire::Promotion

// Run-mode bits; 273 (all three) keeps the kinds the configuration enabled.
struct AdManagerMode {
    static constexpr int Banner = 1;
    static constexpr int Interstitial = 16;
    static constexpr int Video = 256;
};

class AdManager : public engine::Component {
  public:
    enum class AdType { NONE = 0, INTERSTITIAL = 1, BANNER = 2, VIDEO = 3 };

    static constexpr const char* Version = "4.0";
    static constexpr int kDefaultMode = 273;

    using MediationHelperFactory = Larkspire::Promotion::FactoryEvent<Larkspire::Promotion::IMediationHelper>;
    // Registered by the ad network before the first scene; the one registered last makes the helper.
    static MediationHelperFactory& CreateMediationHelper();
    static std::shared_ptr<Larkspire::Promotion::IMediationHelper> mediationHelper();

    // The component created last; none before creation or after it was destroyed.
    static AdManager* Instance();
    // The configuration read at creation.
    static std::shared_ptr<Larkspire::Promotion::Configuration> Config();

    // Raised around a full-screen ad.
    static engine::Event<AdType>& OnPrevShow();
    static engine::Event<AdType>& OnShown();
    static engine::Event<AdType>& OnClosed();

    // Before the first scene, the return-from-pause handler subscribes to the platform's event; once.
    static void RegisterStartupHooks();
    // The return-from-pause handler: a "resume" interstitial unless a video was just shown.
    static void OnEnterFromApplicationPause();

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Run(int m = kDefaultMode);
    void Stop();
    void SkipInterstitial(float seconds = 20);
    void SkipInterstitialOnce() { skipInterstitial = true; }
    bool IsPossibleToShowInterstitial(const std::string& zone, bool isEnter);
    void ShowInterstitial(const std::string& zone, bool isEnter, std::function<void(bool)> onClose);
    bool IsPossibleToShowVideo();
    void ShowVideo(const std::string& zone, std::function<void(bool)> onClose);
    void ShowBanner();
    void HideBanner();
    void BannerReload();
    void SetAdsMuted(bool muted);
    static int GetBannerHeightInPixel(Larkspire::Promotion::AdSize size = Larkspire::Promotion::AdSize::None);

    bool Running() const { return running; }
    int Mode() const { return mode; }
    bool UseVideo() const { return useVideo; }
    bool UseInterstitial() const { return useInterstitial; }
    bool UseBanner() const { return useBanner; }
    bool HasDisplayedFullScreen() const;

    int ImpressionCount() const { return impressionCount; }
    void ImpressionCount(int value);
    float LastDisplayTime() const { return lastDisplayTime; }
    void LastDisplayTime(float value);
    bool VideoAdShown() const { return videoAdShown; }
    void VideoAdShown(bool value) { videoAdShown = value; }
    bool InterstitialAdShown() const { return interAdShown; }
    float TimeOfEndSkip() const { return timeOfEndSkip; }

    std::shared_ptr<Larkspire::Promotion::Video> VideoInst;
    std::shared_ptr<Larkspire::Promotion::Banner> BannerInst;
    std::shared_ptr<Larkspire::Promotion::Interstitial> InterstitialInst;

    // The backdrop behind a visible banner, in screen pixels from the top left; its object.
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    static const Rect& bannerBgRect();
    engine::GameObject* BannerBackdrop() const;

    // Forgets the instance, the configuration, the helper and the events' handlers (tests);
    // the factories stay registered.
    static void Reset();

  private:
    void CreateAdsInstance();
    void CreateBannerBG();
    void RunVideoAds();
    void RunBannerAds();
    void RunInterstitialAds();
    const Larkspire::Promotion::InterstitialZone* IsTimeToShow(const std::string& zoneName, bool isEnter);
    static void CallbackNextFrame(std::function<void(bool)> callback, bool value);
    static float RealTime();

    int mode = kDefaultMode;
    bool useVideo = false;
    bool useInterstitial = false;
    bool useBanner = false;
    bool running = false;
    int impressionCount = 0;
    bool videoAdShown = false;
    bool interAdShown = false;
    bool skipInterstitial = false;
    float lastDisplayTime = -1000;
    float timeOfEndSkip = 0;
    engine::Ref<engine::GameObject> backdrop;
};
