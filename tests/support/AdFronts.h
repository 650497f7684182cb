/*
 * Stands in for the video, interstitial and banner fronts and the mediation helper that AdManager
 * works with. A Load stores its callback and leaves the front Loading until the test calls Fill,
 * which marks it Loaded and answers true; for video and interstitial, Close then passes the result
 * to the callback kept by Show. The fakes of one network write to the same AdCalls, so the order
 * of calls across them can be read from one list. AdManagerOnFakes relies on construction order:
 * its base has registered the factories before its own body creates the manager.
 */
#pragma once
// Ad fronts driven by the test on the main thread: each load, show and close happens when the test
// says so, and every call is recorded ("Video.Load", "Banner.Show"). FakeAdNetwork registers them
// (and a mediation helper) for its lifetime, as the ad network does before the first scene.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "services/AdManager.h"
#include "services/promotion/Banner.h"
#include "services/promotion/IMediationHelper.h"
#include "services/promotion/Interstitial.h"
#include "services/promotion/Video.h"

namespace support {

struct AdCalls {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    // Compares whole entries, not prefixes. Since Show appends its zone, Count("Video.Show") does
    // not match an entry "Video.Show shop"; the zone has to be part of the text asked for.
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

// Moves from None or Init to Loading on Load, to Loaded on Fill, to Show on Show, and back to Init
// on Close or Destroy, from where it can be loaded again.
class FakeVideo : public Larkspire::Promotion::Video {
  public:
    using Status = Larkspire::Promotion::Video::Status;
    explicit FakeVideo(std::shared_ptr<AdCalls> calls) : calls_(std::move(calls)) {}

    void Destroy() override {
        calls_->Add("Video.Destroy");
        status = Status::Init;
    }
    bool IsLoadedImpl() override { return status == Status::Loaded; }
    bool IsLoadableImpl() override { return status == Status::None || status == Status::Init; }
    void Initialize() override { calls_->Add("Video.Initialize"); }
    void Load(std::function<void(bool)> onLoaded) override {
        calls_->Add("Video.Load");
        // Kept, not called: the load stays unanswered until Fill. A second Load replaces the
        // callback of the first.
        admanagerCallback.OnAdLoad = std::move(onLoaded);
        status = Status::Loading;
    }
    void Show(const std::string& zone, std::function<void(bool)> onClosed) override {
        calls_->Add("Video.Show " + zone);
        // A video that is not loaded answers false at once and keeps its status, so a load under
        // way can still be filled. The attempt has already been recorded.
        if (status != Status::Loaded) {
            if (onClosed) onClosed(false);
            return;
        }
        // Status and callback are in place before the manager is told, so code reached from
        // VideoAdShown already finds the video showing.
        status = Status::Show;
        admanagerCallback.OnRewarded = std::move(onClosed);
        if (AdManager* m = AdManager::Instance()) m->VideoAdShown(true);
    }
    bool IsAvailableImpl() override { return status == Status::Loaded; }

    // The SDK's answers.
    void Fill() {
        // Set before the callback runs, so a callback that shows the video straight away passes
        // the Loaded check in Show.
        status = Status::Loaded;
        if (admanagerCallback.OnAdLoad) admanagerCallback.OnAdLoad(true);
    }
    void Close(bool earned) {
        status = Status::Init;
        // Moved to a local before it runs, so a callback that leads to another Show cannot
        // overwrite the function being executed. The status is already Init by then, which lets
        // the callback start the next load.
        if (auto cb = std::move(admanagerCallback.OnRewarded)) cb(earned);
    }

    Status status = Status::None;
    std::string network, key;
    std::vector<std::string> placementIds;

  private:
    // Shared ownership lets a front that outlives FakeAdNetwork go on recording.
    std::shared_ptr<AdCalls> calls_;
};

class FakeInterstitial : public Larkspire::Promotion::Interstitial {
  public:
    using Status = Larkspire::Promotion::Interstitial::Status;
    explicit FakeInterstitial(std::shared_ptr<AdCalls> calls) : calls_(std::move(calls)) {}

    bool IsLoadedImpl() override { return status == Status::Loaded; }
    bool IsLoadableImpl() override { return status == Status::None || status == Status::Init; }
    void Initialize() override { calls_->Add("Interstitial.Initialize"); }
    void Load(std::function<void(bool)> onLoaded) override {
        calls_->Add("Interstitial.Load");
        admanagerCallback.OnAdLoad = std::move(onLoaded);
        status = Status::Loading;
    }
    // Unlike the video, this accepts a show from any status and does not notify the manager.
    // Neither callback runs here: Open reports the ad as shown and Close reports it as closed.
    void Show(const std::string& zone, std::function<void()> onShown,
              std::function<void(bool)> onClosed) override {
        calls_->Add("Interstitial.Show " + zone);
        shown_ = std::move(onShown);
        admanagerCallback.OnAdClosed = std::move(onClosed);
        status = Status::Show;
    }
    void Destroy() override {
        calls_->Add("Interstitial.Destroy");
        status = Status::Init;
    }

    void Fill() {
        status = Status::Loaded;
        if (admanagerCallback.OnAdLoad) admanagerCallback.OnAdLoad(true);
    }
    void Open() {
        // The callback is kept and the status is left alone, so each Open reports again until
        // another Show replaces the callback.
        if (shown_) shown_();
    }
    void Close(bool clicked) {
        status = Status::Init;
        if (auto cb = std::move(admanagerCallback.OnAdClosed)) cb(clicked);
    }

    Status status = Status::None;
    std::string network, key;
    std::vector<std::string> placementIds;

  private:
    std::shared_ptr<AdCalls> calls_;
    std::function<void()> shown_;
};

class FakeBanner : public Larkspire::Promotion::Banner {
  public:
    enum class Status { None, Init, Loading, Loaded, Show, Hide };
    explicit FakeBanner(std::shared_ptr<AdCalls> calls) : calls_(std::move(calls)) {}

    void Reload() override { calls_->Add("Banner.Reload"); }
    void Initialize() override {
        calls_->Add("Banner.Initialize");
        status = Status::None;
    }
    void Load(std::function<void(bool)> callback) override {
        calls_->Add("Banner.Load");
        admanagerCallback.OnAdLoad = std::move(callback);
        status = Status::Loading;
    }
    // Differs from the helper's default of 60, so a height seen in a test tells which of the two
    // was asked.
    int GetBannerHeightInPixel() override { return 50; }
    void Show() override {
        calls_->Add("Banner.Show");
        status = Status::Show;
    }
    void Destroy() override {
        calls_->Add("Banner.Destroy");
        status = Status::None;
    }
    void Hide() override {
        calls_->Add("Banner.Hide");
        // Only a showing banner becomes hidden. Hide during Loading is recorded but leaves the
        // status, so a later Fill still ends in Loaded and not in Hide.
        if (status == Status::Show) status = Status::Hide;
    }
    bool IsVisibleImpl() override { return status == Status::Show; }
    bool IsLoadableImpl() override { return status == Status::None || status == Status::Init; }
    bool IsLoadedImpl() override {
        // A banner counts as loaded while shown or hidden too, whereas the video and interstitial
        // stop being loaded once they show.
        return status == Status::Loaded || status == Status::Show || status == Status::Hide;
    }
    bool IsHiddenImpl() override { return status == Status::Hide; }

    void Fill() {
        // Replaces whatever status was there, so a banner shown before its Fill is no longer
        // visible afterwards and needs another Show.
        status = Status::Loaded;
        if (admanagerCallback.OnAdLoad) admanagerCallback.OnAdLoad(true);
    }

    Status status = Status::None;
    std::string network, key;

  private:
    std::shared_ptr<AdCalls> calls_;
};

class FakeMediationHelper : public Larkspire::Promotion::IMediationHelper {
  public:
    explicit FakeMediationHelper(std::shared_ptr<AdCalls> calls) : calls_(std::move(calls)) {}
    void Initialize() override { calls_->Add("Helper.Initialize"); }
    void SetAdsMuted(bool muted) override {
        calls_->Add(std::string("Helper.SetAdsMuted ") + (muted ? "1" : "0"));
    }
    int GetBannerHeightInPixel(Larkspire::Promotion::AdSize) override { return bannerHeight; }
    int bannerHeight = 60;

  private:
    std::shared_ptr<AdCalls> calls_;
};

// Registers the fakes on the four factories; the last fronts made stay reachable.
class FakeAdNetwork {
  public:
    // The factories capture this and read calls when they run, so the object must stay at its
    // address while they are registered. Each one stores the front it makes before returning it,
    // replacing the previous one here; the tokens are kept for removal.
    FakeAdNetwork() {
        using namespace Larkspire::Promotion;
        videoToken = Video::CreateInstance().Add(
            [this](const std::string& net, const std::string& k, const std::vector<std::string>& ids) {
                auto v = std::make_shared<FakeVideo>(calls);
                v->network = net, v->key = k, v->placementIds = ids;
                video = v;
                return v;
            });
        interstitialToken = Interstitial::CreateInstance().Add(
            [this](const std::string& net, const std::string& k, const std::vector<std::string>& ids) {
                auto i = std::make_shared<FakeInterstitial>(calls);
                i->network = net, i->key = k, i->placementIds = ids;
                interstitial = i;
                return i;
            });
        bannerToken =
            Banner::CreateInstance().Add([this](const std::string& net, bool onBottom, const std::string& k) {
                auto b = std::make_shared<FakeBanner>(calls);
                b->network = net, b->key = k, b->bannerOnBottom = onBottom;
                banner = b;
                return b;
            });
        helperToken = AdManager::CreateMediationHelper().Add([this] {
            auto h = std::make_shared<FakeMediationHelper>(calls);
            helper = h;
            return h;
        });
    }
    // Without the removal, a later factory call would run a lambda whose captured this is gone.
    ~FakeAdNetwork() {
        using namespace Larkspire::Promotion;
        Video::CreateInstance().Remove(videoToken);
        Interstitial::CreateInstance().Remove(interstitialToken);
        Banner::CreateInstance().Remove(bannerToken);
        AdManager::CreateMediationHelper().Remove(helperToken);
    }
    // A copy would hold the same tokens and remove the registrations a second time, while the
    // lambdas still pointed at the original.
    FakeAdNetwork(const FakeAdNetwork&) = delete;
    FakeAdNetwork& operator=(const FakeAdNetwork&) = delete;

    std::shared_ptr<AdCalls> calls = std::make_shared<AdCalls>();
    std::shared_ptr<FakeVideo> video;
    std::shared_ptr<FakeInterstitial> interstitial;
    std::shared_ptr<FakeBanner> banner;
    std::shared_ptr<FakeMediationHelper> helper;

  private:
    int videoToken = 0, interstitialToken = 0, bannerToken = 0, helperToken = 0;
};

// An ad manager on the fakes, made from the resources as the "Play" scene makes it. The remote
// fetch is left pending (a scripted service), so nothing is stored behind the test's back.
class AdManagerOnFakes : public FakeAdNetwork {
  public:
    AdManagerOnFakes() {
        // The outcome is scripted before the service is installed, and the service is installed
        // before the component is added, so a fetch begun while the manager is being created
        // already meets the pending answer.
        remote->script.outcome = sdk::RecordingRemoteConfig::Outcome::Pending;
        sdk::RemoteConfig::Install(remote);
        object = engine::GameObject::Create("AdManager");
        manager = object->AddComponent<AdManager>();
    }
    // This body runs before the base destructor, so the manager is reset while the fake factories
    // are still registered.
    ~AdManagerOnFakes() {
        remote->Join();
        sdk::RemoteConfig::Install(nullptr);
        AdManager::Reset();
    }

    std::shared_ptr<sdk::RecordingRemoteConfig> remote = std::make_shared<sdk::RecordingRemoteConfig>();
    engine::Ref<engine::GameObject> object;
    AdManager* manager = nullptr;
};

}  // namespace support
