#include "sdk/ads/AdNetworkDemo.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/Ad.h"

namespace sdk::AdNetworkDemo {
namespace {

// The demo's ads and their handlers; the scene's object owns it.
class Demo : public engine::Component {
  public:
    void Start() override { Next(); }
    void OnDestroy() override {
        // Handlers are removed before the ads are destroyed, so an event raised from here on no
        // longer reaches them.
        tokens_.clear();
        for (auto& ad : ads_) ad->Destroy();
    }

  private:
    // Subscribes the events of an ad; each reaches the main thread before it acts.
    void Watch(const std::shared_ptr<Ad>& ad) {
        // Posted work may run after the scene is gone; through the Ref it then finds no demo and
        // just logs.
        engine::Ref<Demo> self(this);
        // Runs on the network's thread, so it does nothing but post. With next set, the main
        // thread also starts the following ad.
        auto note = [self, format = std::string(AdFormatName(ad->Format()))](std::string event, bool next) {
            engine::MainThreadQueue::Post([self, format, event, next] {
                engine::Log::Info("AdNetworkDemo: " + format + " " + event);
                if (auto* demo = self.get_if(); demo && next) demo->Next();
            });
        };
        const bool banner = ad->Format() == AdFormat::Banner;
        // The handler holds its ad weakly: the ad owns the event that owns the handler, so a
        // shared_ptr here would have the ad keep itself alive until the token is dropped.
        tokens_.push_back(ad->OnAdLoaded.Subscribe([note, banner, weak = std::weak_ptr<Ad>(ad)](Ad&) {
            note("loaded", false);
            // Showing is a main-thread call, so it is posted too. If the ad has been released by
            // then, the lock fails and nothing is shown.
            engine::MainThreadQueue::Post([weak, banner] {
                auto a = weak.lock();
                if (!a) return;
                // Show is not part of the Ad base class, so the format, which each constructor
                // fixes, selects the type to cast to.
                if (banner)
                    static_cast<BannerView*>(a.get())->Show();
                else if (a->Format() == AdFormat::Rewarded)
                    static_cast<RewardedAd*>(a.get())->Show();
                else
                    static_cast<InterstitialAd*>(a.get())->Show();
            });
        }));
        // A failed ad must move the tour on as well, because no close will follow from an ad that
        // was never shown.
        tokens_.push_back(ad->OnAdFailedToLoad.Subscribe(
            [note](Ad&, const std::string& message) { note("failed " + message, true); }));
        tokens_.push_back(ad->OnAdOpening.Subscribe([note](Ad&) { note("opening", false); }));
        tokens_.push_back(ad->OnPaidEvent.Subscribe(
            [note](Ad&, const AdValue& value) { note("paid " + std::to_string(value.Value), false); }));
        tokens_.push_back(ad->OnUserEarnedReward.Subscribe([note](Ad&, const Reward&) { note("reward", false); }));
        tokens_.push_back(ad->OnAdLeavingApplication.Subscribe([note](Ad&) { note("leave", false); }));
        // A closed full-screen ad brings up the next one. The banner is the last stop, so closing
        // it leads nowhere.
        tokens_.push_back(ad->OnAdClosed.Subscribe([note, banner](Ad&) { note("closed", !banner); }));
    }

    // The next ad of the tour: rewarded, interstitial, then the banner.
    void Next() {
        std::shared_ptr<Ad> ad;
        // step_ counts on with each call: 0, 1 and 2 make an ad, and from 3 on the call returns
        // without one.
        switch (step_++) {
            case 0: ad = RewardedAd::Create("sim-rewarded"); break;
            case 1: ad = InterstitialAd::Create("sim-interstitial"); break;
            case 2:
                ad = BannerView::Create("sim-banner", AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth()),
                                        AdPosition::Bottom);
                break;
            default: return;
        }
        // This list keeps the ad alive while it loads and shows, as the handlers don't. Entries
        // stay until OnDestroy, even for ads already closed.
        ads_.push_back(ad);
        // Must come before LoadAd: the answer comes from another thread and could otherwise be
        // raised before anyone listens.
        Watch(ad);
        AdRequest request;
        request.AddExtra("npa", "0");
        ad->LoadAd(request);
    }

    int step_ = 0;
    std::vector<std::shared_ptr<Ad>> ads_;
    std::vector<engine::Subscription> tokens_;
};

void Build(engine::Scene&) {
    auto camera = engine::GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>()->backgroundColor = {0.12f, 0.13f, 0.2f, 1};

    // A stand-in for the game under the ads.
    auto canvasObject = engine::GameObject::Create("Game");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // Well below AdCard's sorting order of 39000, so the full-screen ads cover the board.
    canvas->sortingOrder = 100;
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};
    auto board = engine::GameObject::Create("Board", canvasObject.get());
    board->AddComponent<engine::RectTransform>()->sizeDelta = {640, 640};
    board->AddComponent<engine::Image>()->SetColor({0.3f, 0.45f, 0.75f, 1});
    auto title = engine::GameObject::Create("Title", canvasObject.get());
    auto* rect = title->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {0, 420};
    rect->sizeDelta = {640, 80};
    auto* text = title->AddComponent<engine::Text>();
    text->text = "The game under the ads";
    text->fontSize = 40;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetColor(engine::Color::white);

    // Created last, though the order isn't critical: the tour begins in the component's Start.
    engine::GameObject::Create("AdNetworkDemo")->AddComponent<Demo>();
}

}  // namespace

// Has to run before the scene can be loaded by its name; it builds nothing itself.
void Register() {
    engine::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace sdk::AdNetworkDemo
