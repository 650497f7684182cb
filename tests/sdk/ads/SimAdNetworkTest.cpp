// The desktop's ad network: loads answer per unit as its settings say, shown ads are the card or
// the strip, every event comes from the network's own thread in the frame it is due, and each call
// and event is a line of ads.log.
#include "sdk/ads/SimAdNetwork.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Text.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdCard.h"
#include "sdk/ads/BannerStrip.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using sdk::Ad;
using sdk::AdNetwork;
using sdk::SimAdNetwork;

// Runs the simulated network inside a real test engine whose data folder is a temporary directory.
// Events arrive on another thread, so what the handlers note is guarded by the mutex. The
// directory is declared before the engine and so outlives it.
class SimAdNetworkTest : public ::testing::Test {
  protected:
    SimAdNetworkTest() {
        // The folder is redirected before any network is made, so that settings and ads.log are
        // found in the temporary directory.
        engine::DataFolder::SetPath(dir.Path());
        engine::Screen::SetResolution(720, 1280);
        auto cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        env.engine.System<engine::RenderSystem>();
    }
    ~SimAdNetworkTest() override {
        // Both references to the network are dropped in the destructor's body, while the mutex and
        // the lists that the handlers write to still exist. Left to member destruction, the
        // network would go after them, since it is declared earlier.
        AdNetwork::Install(nullptr);
        network.reset();
        engine::Screen::SetResolution(1080, 1920);
        engine::DataFolder::Reset();
    }

    // The network, made after the overlay (if any) is written.
    SimAdNetwork& Network() {
        // Made on the first call and returned unchanged afterwards, so a test that writes an
        // overlay must do so before calling this.
        if (!network) {
            network = std::make_shared<SimAdNetwork>();
            AdNetwork::Install(network);
        }
        return *network;
    }
    void Overlay(const std::string& json) {
        std::filesystem::create_directories(dir.Path() / "settings");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a network can read it.
        std::ofstream(dir.Path() / "settings" / "SimAdNetwork.json") << json;
    }

    // Subscribes to every event of the ad, noting "event" and the thread it came on.
    void Watch(Ad& ad) {
        // Each handler holds its own copy of this closure, which points back at the fixture. It
        // runs on the network's thread while the test thread may be reading, hence the lock. The
        // returned tokens are stored so that the subscriptions last beyond this call.
        auto note = [this](std::string what) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(what));
            threads.push_back(std::this_thread::get_id());
        };
        tokens.push_back(ad.OnAdLoaded.Subscribe([note](Ad&) { note("loaded"); }));
        tokens.push_back(ad.OnAdFailedToLoad.Subscribe([note](Ad&, const std::string& m) { note("failed " + m); }));
        tokens.push_back(ad.OnAdOpening.Subscribe([note](Ad&) { note("opening"); }));
        tokens.push_back(ad.OnPaidEvent.Subscribe([note](Ad&, const sdk::AdValue& v) {
            note("paid " + std::to_string(v.Value) + " " + sdk::PrecisionName(v.Precision) + " " + v.CurrencyCode);
        }));
        tokens.push_back(ad.OnUserEarnedReward.Subscribe([note](Ad&, const sdk::Reward&) { note("reward"); }));
        tokens.push_back(ad.OnAdLeavingApplication.Subscribe([note](Ad&) { note("leave"); }));
        tokens.push_back(ad.OnAdClosed.Subscribe([note](Ad&) { note("closed"); }));
    }
    // Returns a copy made under the lock, so a test can compare it while further events arrive.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    // ads.log as "frame event" lines (with the extra member's value after a blank).
    std::vector<std::string> LogLines() {
        std::vector<std::string> out;
        std::ifstream in(dir.Path() / "ads.log");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::ordered_json::parse(line);
            std::string text = std::to_string(j["frame"].get<int64_t>()) + " " + j["event"].get<std::string>();
            if (j.contains("format")) text += " " + j["format"].get<std::string>() + ":" + j["unit"].get<std::string>();
            // dump keeps JSON quoting: the text "0" appears with its quotes, while a number such
            // as 1234 appears bare. The expected lines must follow that.
            for (const char* extra : {"npa", "message", "micros"})
                if (j.contains(extra)) text += " " + j[extra].dump();
            out.push_back(text);
        }
        return out;
    }
    void Frames(int n) { env.Frames(n); }
    int64_t Frame() { return engine::Time::frameCount(); }
    // Takes three frames in all: one between press and release, then two after it. Log
    // expectations count on this number. A failed ASSERT leaves this helper but not the calling
    // test.
    void Tap(const std::string& path) {
        engine::GameObject* target = engine::InputScript::FindPath(path);
        ASSERT_NE(target, nullptr) << path;
        ASSERT_TRUE(target->activeInHierarchy()) << path;
        engine::Input::PressOn(*target);
        Frames(1);
        engine::Input::ReleaseOn(*target);
        Frames(2);  // the click, then the network's answer
    }
    // A missing object counts as inactive, so a false answer doesn't tell hidden from destroyed.
    bool Active(const std::string& path) {
        engine::GameObject* target = engine::InputScript::FindPath(path);
        return target && target->activeInHierarchy();
    }

    support::TempDir dir{"floe-simads"};
    floe_test::TestEngine env;
    std::shared_ptr<SimAdNetwork> network;
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::vector<engine::Subscription> tokens;
};

TEST_F(SimAdNetworkTest, RewardedAdLoadsShowsTheCardAndRewardsAtTheCountdownsEnd) {
    Network();
    Frames(1);
    auto ad = sdk::RewardedAd::Create("sim-rewarded");
    Watch(*ad);
    sdk::AdRequest request;
    request.AddExtra("npa", "0");
    // Read before the call, as the base for the frame numbers expected in the log: with a
    // one-second delay at 60 frames a second, the answer is due at requested + 60.
    const int64_t requested = Frame();
    ad->LoadAd(request);
    Frames(59);
    EXPECT_TRUE(Events().empty()) << "one second passes before the answer";
    Frames(1);
    ASSERT_EQ(Events(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(ad->MediationAdapterClassName(), "SimAdNetworkAdapter");

    const int64_t shown = Frame();
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is spent";
    ASSERT_NE(sdk::AdCard::Current(), nullptr);
    EXPECT_EQ(sdk::AdCard::Current()->CountdownText(), "Reward in 5");
    EXPECT_TRUE(Active("AdCard/SkipButton"));
    EXPECT_FALSE(Active("AdCard/CloseButton"));
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "opening", "paid 1234 Precise USD"}));
    // With the frame already run, 61 frames have passed since Show, so one of the five seconds is
    // gone.
    Frames(60);
    EXPECT_EQ(sdk::AdCard::Current()->CountdownText(), "Reward in 4");
    // 1 + 60 + 240 = 301 frames after Show the countdown is over and the close button has replaced
    // the skip button. One more frame is run before the reward event is read.
    Frames(240);
    EXPECT_TRUE(Active("AdCard/CloseButton"));
    EXPECT_FALSE(Active("AdCard/SkipButton"));
    Frames(1);
    EXPECT_EQ(Events().back(), "reward");
    const int64_t tapped = Frame();
    Tap("AdCard/CloseButton");
    EXPECT_EQ(Events().back(), "closed");
    EXPECT_EQ(sdk::AdCard::Current(), nullptr);

    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id()) << "events come from the network's thread";
    // Opening and paid fall in the same frame, the first after Show. The reward stands at shown +
    // 301, once the 300 countdown frames have passed, and closed at tapped + 3 because Tap itself
    // runs three frames. Only the request carries the npa extra.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              std::to_string(requested) + " request rewarded:sim-rewarded \"0\"",
                              std::to_string(requested + 60) + " loaded rewarded:sim-rewarded",
                              std::to_string(shown) + " show rewarded:sim-rewarded",
                              std::to_string(shown + 1) + " opening rewarded:sim-rewarded",
                              std::to_string(shown + 1) + " paid rewarded:sim-rewarded 1234",
                              std::to_string(shown + 301) + " reward rewarded:sim-rewarded",
                              std::to_string(tapped + 3) + " closed rewarded:sim-rewarded",
                          }));
}

TEST_F(SimAdNetworkTest, SkipAndEscapeCloseARewardedAdWithoutReward) {
    // Both rounds use the same network, since Network() makes it once, but each has its own ad.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "SkipButton");
        Network();
        auto ad = sdk::RewardedAd::Create("sim-rewarded");
        Watch(*ad);
        ad->LoadAd({});
        // The 60 frames of the load delay and one to spare.
        Frames(61);
        ad->Show();
        // Half a second in, well before the five-second countdown could earn the reward.
        Frames(30);
        if (byKey) {
            engine::Input::PressKey("Escape");
            Frames(2);
        } else {
            Tap("AdCard/SkipButton");
        }
        // Longer than the 300-frame countdown, so a reward still pending after the early close
        // would have time to appear in the list.
        Frames(400);
        EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "opening", "paid 1234 Precise USD", "closed"}));
        EXPECT_EQ(sdk::AdCard::Current(), nullptr);
        // Ends the first round's subscriptions and empties the list, so the second round is
        // compared against its own events alone.
        tokens.clear();
        events.clear();
    }
}

TEST_F(SimAdNetworkTest, InterstitialVisitsAndClosesOnlyAfterItsCountdown) {
    Network();
    auto ad = sdk::InterstitialAd::Create("sim-interstitial");
    Watch(*ad);
    ad->LoadAd({});
    Frames(61);
    ad->Show();
    Frames(1);
    EXPECT_EQ(sdk::AdCard::Current()->CountdownText(), "Close in 5");
    EXPECT_FALSE(Active("AdCard/CloseButton"));
    EXPECT_FALSE(Active("AdCard/SkipButton")) << "an interstitial has no skip";
    // Pressed about one frame into the countdown. The same key closes a rewarded ad early, but
    // here the card must stay.
    engine::Input::PressKey("Escape");
    Frames(2);
    EXPECT_NE(sdk::AdCard::Current(), nullptr) << "no way out before the countdown's end";
    // Visiting raises leave without closing the card, and the countdown goes on behind it.
    Tap("AdCard/VisitButton");
    EXPECT_EQ(Events().back(), "leave");
    // With the six frames already run since Show, 306 have passed, more than the 300 the countdown
    // needs.
    Frames(300);
    ASSERT_TRUE(Active("AdCard/CloseButton"));
    // Once the close button is there, the Return key closes the card as a tap on it would.
    engine::Input::PressKey("Return");
    Frames(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"loaded", "opening", "paid 1234 Precise USD", "leave", "closed"}));
}

TEST_F(SimAdNetworkTest, LoadsCycleThroughTheUnitsEntryOverTheDefaults) {
    // Settings are layered: the asset's values, then the "*" entry, then the unit's own entry. A
    // load entry is either fill or nofill, and the text after the colon becomes the failure
    // message.
    Overlay(R"({"units": {"*": {"loads": ["nofill:No fill", "fill"], "delaySeconds": 0.5},
                          "sim-banner": {"loads": ["nofill:Banner down", "bogus"], "adapter": 7}}})");
    const SimAdNetwork::Unit any = Network().UnitOf("sim-rewarded");
    EXPECT_EQ(any.loads, (std::vector<std::string>{"nofill:No fill", "fill"}));
    EXPECT_DOUBLE_EQ(any.delaySeconds, 0.5);
    EXPECT_DOUBLE_EQ(any.countdownSeconds, 5) << "members the overlay leaves out keep the asset's values";
    EXPECT_EQ(any.paidMicros, 1234);
    const SimAdNetwork::Unit banner = Network().UnitOf("sim-banner");
    EXPECT_EQ(banner.loads, std::vector<std::string>{"nofill:Banner down"}) << "a bad entry is skipped";
    EXPECT_EQ(banner.adapter, "SimAdNetworkAdapter") << "a member of the wrong type is ignored";
    EXPECT_DOUBLE_EQ(banner.delaySeconds, 0.5) << "the unit's own entry lies over \"*\"";

    auto ad = sdk::RewardedAd::Create("sim-rewarded");
    Watch(*ad);
    // The list has two entries, so the third load wraps round to the first and fails again. Thirty
    // frames are exactly the overlay's half-second delay, so each answer arrives before the next
    // request.
    for (int i = 0; i < 3; ++i) {
        ad->LoadAd({});
        Frames(30);
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"failed No fill", "loaded", "failed No fill"}));
}

TEST_F(SimAdNetworkTest, BannerStripShowsHidesAndAClickVisitsTheAdvertiser) {
    Network();
    // 360 is the width in dp. Below 600 the adaptive height is 50 dp, which is 50 pixels at 160
    // dpi.
    auto view = sdk::BannerView::Create("sim-banner", sdk::AdSize::CurrentOrientationAnchoredAdaptive(360),
                                        sdk::AdPosition::Bottom);
    Watch(*view);
    view->LoadAd({});
    Frames(61);
    view->Show();
    Frames(1);
    ASSERT_TRUE(Active("AdBanner/Strip"));
    // Taken after a frame has run with the strip shown, so the list holds what that frame drew.
    const engine::DrawList& list = env.engine.System<engine::RenderSystem>().drawList();
    EXPECT_NE(list.Find("Strip"), nullptr) << "the strip is drawn";
    EXPECT_EQ(sdk::BannerStrip::HeightInPixels(view->Size()), 50) << "50 dp at 160 dpi";
    Tap("AdBanner/Strip");
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"loaded", "opening", "paid 1234 Precise USD", "leave", "closed"}));
    view->Hide();
    Frames(1);
    EXPECT_FALSE(Active("AdBanner/Strip"));
    view->Destroy();
    Frames(1);
    // FindPath is asked directly because Active would answer false for a strip that is merely
    // hidden; destroying the view must remove the object itself.
    EXPECT_EQ(engine::InputScript::FindPath("AdBanner/Strip"), nullptr);
}

TEST_F(SimAdNetworkTest, ADestroyedAdRaisesNothingMoreAndPartnersAreLogged) {
    Network();
    auto ad = sdk::InterstitialAd::Create("sim-interstitial");
    Watch(*ad);
    ad->LoadAd({});
    Frames(10);
    // Ten frames in, the load is still pending; the 120 frames that follow pass its due frame at
    // 60, so an answer that survived the destroy would be seen.
    ad->Destroy();
    Frames(120);
    EXPECT_TRUE(Events().empty());
    sdk::MediationPartners::UpdateConsentStatus(2, "1.0.0");
    auto lines = LogLines();
    // The request, the destroy and the partner call. No loaded line is written for the dropped
    // answer.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("destroy interstitial:sim-interstitial"), std::string::npos);
    EXPECT_NE(lines[2].find("partner"), std::string::npos);
}

TEST_F(SimAdNetworkTest, ANetworkMadeInTheMiddleOfARunCountsFromTheRunningFrame) {
    Frames(300);
    // Made at frame 300. If it counted from zero, a one-second deadline would lie at frame 60,
    // already past, and the load would be answered at once.
    Network();  // never advanced yet
    auto ad = sdk::RewardedAd::Create("sim-rewarded");
    Watch(*ad);
    ad->LoadAd({});
    Frames(59);
    EXPECT_TRUE(Events().empty()) << "a whole second, not the time since the network was made";
    Frames(1);
    EXPECT_EQ(Events(), std::vector<std::string>{"loaded"});
}

TEST_F(SimAdNetworkTest, SizesHaveTheirHeightsOnThisScreen) {
    struct Case {
        sdk::AdSize size;
        float dpi;
        int width, height;
        int pixels;
    };
    // Pixels are the height in dp times dpi / 160: 250 dp at 320 dpi gives 500. A smart banner
    // takes its height from the screen's height in dp: 400 still gives 32 and 720 still gives 50,
    // while 2400 pixels at 480 dpi are 800 dp and give 90 dp, or 270 pixels. The adaptive height
    // steps from 50 to 90 dp between widths 599 and 600, and fractions are dropped, as 131.25
    // becomes 131.
    const Case cases[] = {
        {sdk::AdSize::Banner(), 160, 720, 1280, 50},
        {sdk::AdSize::MediumRectangle(), 320, 720, 1280, 500},
        {sdk::AdSize::IABBanner(), 240, 720, 1280, 90},
        {sdk::AdSize::Leaderboard(), 160, 720, 1280, 90},
        {sdk::AdSize::SmartBanner(), 160, 720, 400, 32},
        {sdk::AdSize::SmartBanner(), 160, 720, 720, 50},
        {sdk::AdSize::SmartBanner(), 480, 720, 2400, 270},  // 800 dp high
        {sdk::AdSize::CurrentOrientationAnchoredAdaptive(599), 160, 599, 1280, 50},
        {sdk::AdSize::CurrentOrientationAnchoredAdaptive(600), 160, 600, 1280, 90},
        {sdk::AdSize::CurrentOrientationAnchoredAdaptive(360), 420, 945, 2100, 131},  // 131.25
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size.HeightInPixels(c.dpi, c.width, c.height), c.pixels) << c.size.ToString() << " " << c.dpi;
}

}  // namespace
