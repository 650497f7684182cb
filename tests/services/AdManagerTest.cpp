// The ad manager on fronts the test drives: creation from the configuration, Run and Stop by mode
// bits, the interstitial gate in its order, full-screen shows with their callbacks and counters,
// refusals one frame later, the return from pause and the banner backdrop.
#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "services/promotion/Configuration.h"
#include "support/AdFronts.h"
#include "support/LevelData.h"
#include "support/Services.h"

namespace {

using Larkspire::Diagnostics::Debugger;
using IStatus = support::FakeInterstitial::Status;
using VStatus = support::FakeVideo::Status;

// Three usable orders, one for each ad type, with three different keys. It is the configuration of
// any test that doesn't write its own.
constexpr const char* kAllThree = R"({"order": [
  {"adNetwork": "admob", "adType": "VIDEO", "placementID": null, "primaryKey": "v"},
  {"adNetwork": "admob", "adType": "INTERSTITIAL", "placementID": null, "primaryKey": "i"},
  {"adNetwork": "admob", "adType": "BANNER", "placementID": null, "primaryKey": "b"}
]})";

// Each test starts with a complete set of asset files and a remote config whose outcome is
// Pending, so the orders and zones under test are those in the files. A test that needs other ones
// rewrites or removes the file before it calls Make().
class AdManagerTest : public support::ServicesTest {
  protected:
    // The file writes need the text folder, so it is created first. The remote script gets its
    // outcome before it is installed, so no fetch can see another one.
    AdManagerTest() {
        Debugger::EnableLocalLog(true);
        std::filesystem::create_directories(assets.Path() / "text");
        engine::Resources::SetRoot(assets.Path());
        remote->script.outcome = sdk::RecordingRemoteConfig::Outcome::Pending;
        sdk::RemoteConfig::Install(remote);
        Orders(kAllThree);
        // The three zones differ in direction and interval. Shop has interval 0, so it suits tests
        // of the other conditions. Map is the only OUT zone, and resume is the zone used on the
        // return from pause.
        Zones(R"([{"Name": "resume", "When": "IN", "Interval": 120},
                  {"Name": "Map", "When": "OUT", "Interval": 60},
                  {"Name": "Shop", "When": "IN", "Interval": 0}])");
        // Whole seconds of real time, so that interval sums are exact.
        env.clock->AdvanceReal(1000);
        // Rounds the clock up to the next whole second. At 1000.25, for example, it moves on by
        // 0.75 to 1001. The interval tests compare for equality and would fail on a fraction.
        const double r = engine::Time::realtimeSinceStartup();
        env.clock->AdvanceReal(std::ceil(r) - r);
    }
    // The remote config, the resource root and the log switch are global, so they are put back
    // before the next test. This body runs before the members are destroyed, so the root stops
    // pointing at the assets folder while that object still exists.
    ~AdManagerTest() override {
        remote->Join();
        sdk::RemoteConfig::Install(nullptr);
        engine::Resources::ResetRoot();
        Debugger::EnableLocalLog(false);
    }

    void Orders(const std::string& text) {
        support::WriteFile(assets.Path() / "text" / "adconfig.android.json", text);
    }
    // The preference with the same name is deleted along with the rewrite, so no zone list stored
    // earlier can stand in for the new file.
    void Zones(const std::string& text) {
        support::WriteFile(assets.Path() / "text" / "InterstitialZone.json", text);
        engine::Preferences::DeleteKey("InterstitialZone");
    }
    // Can be called more than once in a test: every call adds a further manager on its own game
    // object, and Instance() then gives the newest. The caller gets a raw pointer and must not
    // delete it.
    AdManager* Make() {
        auto object = engine::GameObject::Create("AdManager");
        return object->AddComponent<AdManager>();
    }
    // Running with the interstitial loaded.
    AdManager* Running() {
        AdManager* m = Make();
        // The banner bit is left out, so tests built on this see no banner calls from Run. The
        // video has been requested but not filled; a test that wants to show one calls
        // net.video->Fill() itself.
        m->Run(AdManagerMode::Interstitial | AdManagerMode::Video);
        // Fill has to follow Run, because creation requests only the video and the interstitial's
        // load starts in Run.
        net.interstitial->Fill();
        return m;
    }
    // Returned as a float to match LastDisplayTime. The whole seconds set up by the constructor
    // keep the conversion exact.
    float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

    support::TempDir assets{"floe-admanager-assets"};
    // Created by its initializer, so it already exists when the constructor body sets its script
    // and installs it.
    std::shared_ptr<sdk::RecordingRemoteConfig> remote = std::make_shared<sdk::RecordingRemoteConfig>();
    // Its front pointers are null until a usable order creates the front. After a second Make()
    // the tests use net.video as the front of the newer manager, while the call list goes on
    // growing across managers until it is cleared.
    support::FakeAdNetwork net;
};

// Creation builds all three fronts but starts only the video. The interstitial and banner stay
// idle until Run.
TEST_F(AdManagerTest, CreationMakesTheFrontsOfTheOrdersAndStartsTheVideoLoad) {
    AdManager* m = Make();
    EXPECT_EQ(AdManager::Instance(), m);
    ASSERT_NE(AdManager::Config(), nullptr);
    // An exact comparison, so a banner or interstitial load added to creation would fail here.
    EXPECT_EQ(net.calls->calls, (std::vector<std::string>{"Helper.Initialize", "Video.Load"}));
    EXPECT_TRUE(m->UseVideo() && m->UseInterstitial() && m->UseBanner());
    EXPECT_EQ(m->VideoInst, net.video);
    EXPECT_EQ(m->InterstitialInst, net.interstitial);
    EXPECT_EQ(m->BannerInst, net.banner);
    EXPECT_TRUE(net.banner->bannerOnBottom);
    EXPECT_FALSE(m->Running());
    EXPECT_TRUE(Log().Contains("AdManager.RunVideoAds"));
    // True although nothing has been shown. The next test expects false when no front exists, so
    // the answer depends on the fronts and not on past impressions.
    EXPECT_TRUE(m->HasDisplayedFullScreen());
}

// An order is dropped for its key, in either spelling of none, or for the type NONE even when its
// key is usable. Among usable orders of one type the last one wins.
TEST_F(AdManagerTest, OffKeysAreSkippedAndALaterOrderReplacesAnEarlierOne) {
    Orders(R"({"order": [
      {"adNetwork": "admob", "adType": "VIDEO", "placementID": null, "primaryKey": "NONE"},
      {"adNetwork": "admob", "adType": "INTERSTITIAL", "placementID": null, "primaryKey": "None"},
      {"adNetwork": "admob", "adType": "BANNER", "placementID": null, "primaryKey": ""},
      {"adNetwork": "admob", "adType": "NONE", "placementID": null, "primaryKey": "n"}
    ]})");
    AdManager* m = Make();
    EXPECT_FALSE(m->UseVideo() || m->UseInterstitial() || m->UseBanner());
    // A skipped order creates no front at all, rather than one that is merely disabled.
    EXPECT_EQ(net.video, nullptr);
    EXPECT_FALSE(m->HasDisplayedFullScreen());
    EXPECT_FALSE(m->IsPossibleToShowVideo());
    EXPECT_TRUE(Log().Contains("AdManager.IsPossibleToShowVideo video instance is null"));

    Orders(R"({"order": [
      {"adNetwork": "admob", "adType": "VIDEO", "placementID": null, "primaryKey": "first"},
      {"adNetwork": "admob", "adType": "VIDEO", "placementID": null, "primaryKey": "second"}
    ]})");
    // The new manager sees the file just rewritten, which shows that the orders are read again for
    // each creation.
    AdManager* again = Make();
    EXPECT_EQ(AdManager::Instance(), again) << "the component created last";
    EXPECT_EQ(again->VideoInst->zoneId, "second");
}

// A missing configuration must not crash any entry point. Each call below gives a harmless answer
// and leaves a log line or an assert.
TEST_F(AdManagerTest, WithoutAConfigurationNothingIsMadeAndVideosAreRefused) {
    std::filesystem::remove(assets.Path() / "text" / "adconfig.android.json");
    AdManager* m = Make();
    EXPECT_TRUE(Log().ContainsSubstring("configuration_is_null"));
    EXPECT_TRUE(net.calls->calls.empty()) << "no helper, no fronts";
    EXPECT_EQ(AdManager::GetBannerHeightInPixel(), 0);
    // Run asserts but still marks the manager as running. The interstitial question therefore gets
    // past the running check and is refused for the null instance instead.
    m->Run();
    EXPECT_TRUE(m->Running());
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_AdManager.Run_configuration_is_null"));
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("Shop", true));
    EXPECT_TRUE(Log().Contains("AdManager.IsPossibleToShowInterstitial interstitial instance is null"));
    std::vector<bool> closed;
    m->ShowVideo("video", [&](bool r) { closed.push_back(r); });
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_AdManager.IsPossibleToShowVideo_configuration_is_null"));
    // The refusal must not arrive inside ShowVideo, so the list is still empty here and holds one
    // false after the next frame.
    EXPECT_TRUE(closed.empty());
    Frames(1);
    EXPECT_EQ(closed, std::vector<bool>{false});
}

// The mode is a sum of bits: 256 for video, 16 for interstitial and 1 for banner, so 273 = 256 +
// 16 + 1 turns on all three.
TEST_F(AdManagerTest, RunByModeBits) {
    struct Case {
        int mode;
        bool video, interstitial, banner;
        std::vector<std::string> calls;  // after creation's
    };
    // The video is already loading from creation, so its bit adds no call and a missing bit
    // destroys it. The other two work the opposite way: their bit starts them, and without it
    // there is nothing to undo. That is why mode 0 gives only Video.Destroy.
    const Case cases[] = {
        {273, true, true, true, {"Banner.Initialize", "Banner.Load", "Interstitial.Load"}},
        {256, true, false, false, {}},
        {16, false, true, false, {"Video.Destroy", "Interstitial.Load"}},
        {0, false, false, false, {"Video.Destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh manager for each mode, because a running one refuses a second Run.
        AdManager* m = Make();
        // Removes the calls made by creation, so the comparison below covers Run alone.
        net.calls->calls.clear();
        m->Run(c.mode);
        EXPECT_TRUE(m->Running());
        EXPECT_EQ(m->Mode(), c.mode);
        EXPECT_EQ(m->UseVideo(), c.video);
        EXPECT_EQ(m->UseInterstitial(), c.interstitial);
        EXPECT_EQ(m->UseBanner(), c.banner);
        EXPECT_EQ(net.calls->calls, c.calls);
        EXPECT_TRUE(Log().Contains("AdManager.Run - Mode : " + std::to_string(c.mode) + " Ads Type"));
    }
    EXPECT_TRUE(Log().Contains("AdManager.Run use Video : False, Interstiial : False, Banner : False"));
    // After Run(0) the video is gone for good.
    EXPECT_FALSE(AdManager::Instance()->IsPossibleToShowVideo());
}

// Two ways in which Run does nothing: the manager is already running, or the user has the
// BIG_MOUTH level. In the second case it doesn't become running either.
TEST_F(AdManagerTest, ASecondRunKeepsTheFirstModeAndABigMouthNeverRuns) {
    AdManager* m = Make();
    m->Run(256);
    // Mode 1 would ask for the banner alone. It is dropped whole: the mode stays 256 and the
    // banner stays off, with no merging of bits.
    m->Run(1);
    EXPECT_EQ(m->Mode(), 256);
    EXPECT_FALSE(m->UseBanner());
    EXPECT_TRUE(Log().Contains("AdManager.Run Already Running!!"));

    Larkspire::Profile::SetUserLv(Larkspire::Profile::BIG_MOUTH);
    Debugger::EnableLocalLog(true);  // the user level decides it too
    AdManager* bigMouth = Make();
    // The video was requested at creation, so it can fill before Run, and the refused Run must
    // leave it loaded.
    net.video->Fill();
    bigMouth->Run(273);
    EXPECT_FALSE(bigMouth->Running());
    EXPECT_TRUE(Log().Contains("AdManager.Run - Stop because user is BigMouth."));
    EXPECT_TRUE(bigMouth->IsPossibleToShowVideo()) << "rewarded videos stay available";
}

// Videos don't depend on the running state. Stop before Run destroys nothing, and a video can then
// be shown and pass its result to the callback.
TEST_F(AdManagerTest, StopBeforeRunOnlyWarnsAndTheVideoStillShows) {
    AdManager* m = Make();
    m->Stop();
    EXPECT_TRUE(Log().Contains(engine::LogType::Warning, "AdManager.Stop AdManager is not running.."));
    EXPECT_EQ(net.calls->Count("Banner.Destroy"), 0u);
    net.video->Fill();
    std::vector<bool> closed;
    m->ShowVideo("video", [&](bool r) { closed.push_back(r); });
    net.video->Close(true);
    EXPECT_EQ(closed, std::vector<bool>{true});

    m->Run(273);
    m->Stop();
    EXPECT_FALSE(m->Running());
    EXPECT_EQ(net.calls->Count("Banner.Destroy"), 1u);
    EXPECT_EQ(net.calls->Count("Interstitial.Destroy"), 1u);
    // Stop destroys the banner and the interstitial but spares the video, unlike a Run without the
    // video bit.
    EXPECT_EQ(net.calls->Count("Video.Destroy"), 0u);
    // The counts add up over both runs, so 2 means one start for each Run.
    m->Run(273);
    EXPECT_EQ(net.calls->Count("Banner.Initialize"), 2u) << "a later Run starts again";
    EXPECT_EQ(net.calls->Count("Interstitial.Load"), 2u);
}

// The running check comes before the skip flag, and the flag before the zone. Question 1 fails
// because nothing runs and leaves the flag set, question 2 uses the flag up, and question 3
// passes. If the order changed, the flag would be lost while the manager is stopped.
TEST_F(AdManagerTest, TheGateAnswersInItsOrder) {
    AdManager* m = Make();
    m->SkipInterstitialOnce();
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("Shop", true));
    EXPECT_TRUE(
        Log().Contains(engine::LogType::Warning, "AdManager.IsPossibleToShowInterstitial Running is false"));
    m->Run(273);
    net.interstitial->Fill();
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("Shop", true)) << "the flag survived, used now";
    EXPECT_TRUE(Log().Contains("Flag skipInterstitial is true."));
    EXPECT_TRUE(m->IsPossibleToShowInterstitial("Shop", true)) << "used once";
    // The second argument tells whether the player is entering. Map is an OUT zone, so it answers
    // only to false.
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("Map", true)) << "OUT never matches an entering question";
    EXPECT_TRUE(m->IsPossibleToShowInterstitial("Map", false));
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("shop", true)) << "case-sensitive";
    // The status is set by hand so that only the load state differs from the question that passed
    // above.
    net.interstitial->status = IStatus::Loading;
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("Shop", true)) << "not loaded";
}

// Time is tested on both sides of the limit: with a window of 300 the gate refuses at 299 seconds
// and opens at exactly 300.
TEST_F(AdManagerTest, TheSkipWindowAndItsShorterReplacement) {
    AdManager* m = Running();
    m->SkipInterstitial(300);
    EXPECT_TRUE(Log().Contains("AdManager.SkipInterstitialForSeconds : 300"));
    // The call to SkipInterstitial has just logged a line with the same prefix. Clearing it lets
    // the check below prove that the refusal itself is silent.
    Log().Clear();
    env.clock->AdvanceReal(299);
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("Shop", true));
    EXPECT_FALSE(Log().ContainsSubstring("AdManager.")) << "refused without a log";
    env.clock->AdvanceReal(1);
    EXPECT_TRUE(m->IsPossibleToShowInterstitial("Shop", true)) << "the window has ended";

    m->SkipInterstitial(300);
    // The second call sets a new end and doesn't keep the later of the two. Ten seconds later the
    // gate is open, although 290 seconds of the first window would remain.
    m->SkipInterstitial(10);
    env.clock->AdvanceReal(10);
    EXPECT_TRUE(m->IsPossibleToShowInterstitial("Shop", true)) << "the shorter window replaced the longer";
}

TEST_F(AdManagerTest, IntervalsCountStrictlyFromTheLastCloseAndFromMinusOneThousandAtStart) {
    // The last display time starts at -1000, so at time t the elapsed time is t + 1000. With t =
    // 1001 that is 2001: the zone "below" gets 2000 and passes, "equal" gets 2001 and is refused
    // with 0 seconds to wait. The clock must not move between this line and the two questions.
    const int elapsed = static_cast<int>(Now());
    Zones(R"([{"Name": "below", "When": "IN", "Interval": )" + std::to_string(999 + elapsed) + R"(},
              {"Name": "equal", "When": "IN", "Interval": )" +
          std::to_string(1000 + elapsed) + R"(},
              {"Name": "resume", "When": "IN", "Interval": 120}])");
    AdManager* m = Running();
    EXPECT_TRUE(m->IsPossibleToShowInterstitial("below", true));
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("equal", true));
    EXPECT_TRUE(Log().ContainsSubstring("AdManager.IsIntervalPassed fail. equal Wait for more 0 seconds"));

    // Sets the start of the interval directly, without a show. The resume zone with 120 is then
    // refused after 120 seconds and allowed after 121.
    m->LastDisplayTime(Now());
    env.clock->AdvanceReal(120);
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("resume", true)) << "equal to the interval";
    env.clock->AdvanceReal(1);
    EXPECT_TRUE(m->IsPossibleToShowInterstitial("resume", true));
}

// The callback's value tells whether the ad was clicked, not whether it was shown. An unclicked ad
// still raises the impression count and restarts the intervals.
TEST_F(AdManagerTest, AnUnclickedInterstitialReportsFalseYetCounts) {
    AdManager* m = Running();
    std::vector<std::string> events;
    auto prev = AdManager::OnPrevShow().Subscribe(
        [&](AdManager::AdType t) { events.push_back("prev" + std::to_string(int(t))); });
    auto shown = AdManager::OnShown().Subscribe(
        [&](AdManager::AdType t) { events.push_back("shown" + std::to_string(int(t))); });
    auto closedEvent = AdManager::OnClosed().Subscribe(
        [&](AdManager::AdType t) { events.push_back("closed" + std::to_string(int(t))); });
    std::vector<bool> closed;
    // Plants the mark of an earlier video, to show that starting an interstitial clears it.
    m->VideoAdShown(true);
    m->ShowInterstitial("Shop", true, [&](bool clicked) { closed.push_back(clicked); });
    EXPECT_EQ(net.calls->Count("Interstitial.Show Shop"), 1u);
    EXPECT_FALSE(m->VideoAdShown());
    net.interstitial->Open();
    EXPECT_TRUE(m->InterstitialAdShown());
    // Puts five seconds between opening and close, so the display time can equal Now() only if it
    // was taken at the close.
    env.clock->AdvanceReal(5);
    net.interstitial->Close(false);
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_EQ(m->ImpressionCount(), 1);
    EXPECT_FLOAT_EQ(m->LastDisplayTime(), Now());
    EXPECT_TRUE(Log().Contains("AdManager.ImpressionCount : 1"));
    EXPECT_EQ(events, (std::vector<std::string>{"prev1", "shown1", "closed1"}));
}

// Five shows with a callback, of which two go ahead. Neither of those is closed here, so "first"
// and "inter" never answer. The other three get false in the order in which they were asked.
TEST_F(AdManagerTest, RefusedShowsAnswerFalseNextFrameWithoutEventsOrCounters) {
    AdManager* m = Running();
    int events = 0;
    auto prev = AdManager::OnPrevShow().Subscribe([&](AdManager::AdType) { ++events; });
    std::vector<std::string> answers;
    // Not loaded.
    m->ShowVideo("video", [&](bool r) { answers.push_back(std::string("video ") + (r ? "1" : "0")); });
    // A second show while one is on screen.
    net.video->Fill();
    // Accepted, since the video has just filled. It keeps the front busy for the next call, which
    // is refused.
    m->ShowVideo("video", [&](bool r) { answers.push_back(std::string("first ") + (r ? "1" : "0")); });
    m->ShowVideo("video", [&](bool r) { answers.push_back(std::string("second ") + (r ? "1" : "0")); });
    // A video on screen doesn't block the interstitial, which has a front of its own. Only the
    // second interstitial is refused.
    m->ShowInterstitial("Shop", true,
                        [&](bool r) { answers.push_back(std::string("inter ") + (r ? "1" : "0")); });
    m->ShowInterstitial("Shop", true,
                        [&](bool r) { answers.push_back(std::string("inter2 ") + (r ? "1" : "0")); });
    m->ShowVideo("video", nullptr);  // no callback: nothing at all
    EXPECT_TRUE(answers.empty()) << "never within the call";
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"video 0", "second 0", "inter2 0"}));
    EXPECT_EQ(events, 2) << "only the two shows that went ahead";
    // Impressions are counted at the close, so even the two accepted shows leave the count at 0
    // and the last display time at its starting value.
    EXPECT_EQ(m->ImpressionCount(), 0);
    EXPECT_EQ(m->LastDisplayTime(), -1000.f);
    EXPECT_EQ(net.calls->Count("Video.Show video"), 1u);
}

// Before the show the resume zone's 120 seconds have long passed, counted from -1000. Its refusal
// at the end therefore comes from the video's close, which restarts the same interval that
// interstitials use.
TEST_F(AdManagerTest, AVideoCountsAndItsCloseMovesEveryZonesInterval) {
    AdManager* m = Running();
    net.video->Fill();
    std::vector<bool> closed;
    m->ShowVideo("video", [&](bool r) { closed.push_back(r); });
    EXPECT_TRUE(m->VideoAdShown());
    net.video->Close(true);
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_EQ(m->ImpressionCount(), 1);
    EXPECT_FALSE(m->IsPossibleToShowInterstitial("resume", true)) << "120 s from the video's close";
}

// A player coming back from a video should not meet an interstitial at once. The video mark is
// good for one return: the first clears it and shows nothing, the second asks for the resume zone.
TEST_F(AdManagerTest, TheReturnFromPauseAfterAVideoTriesNoResumeInterstitialTheNextOneDoes) {
    // The startup hooks are registered and run by hand, before the manager exists and before any
    // pause event is raised.
    AdManager::RegisterStartupHooks();
    engine::StartupHooks::Run(engine::StartupPhase::BeforeSceneLoad);
    AdManager* m = Running();
    // 200 seconds is more than the resume zone's 120, so the interval can't be what holds back the
    // first return.
    env.clock->AdvanceReal(200);
    m->VideoAdShown(true);
    Larkspire::Platform::InvokeOnEnterFromApplicationPause();
    EXPECT_EQ(net.calls->Count("Interstitial.Show resume"), 0u);
    EXPECT_FALSE(m->VideoAdShown());
    Larkspire::Platform::InvokeOnEnterFromApplicationPause();
    EXPECT_EQ(net.calls->Count("Interstitial.Show resume"), 1u);
}

// The backdrop needs both a running manager and a visible banner. Its state is brought up to date
// once a frame, which is why each change below is followed by Frames(1).
TEST_F(AdManagerTest, TheBackdropShowsWhileRunningWithAVisibleBanner) {
    // Set before creation, so that the banner height passed to the helper and the rectangle belong
    // to this screen size.
    engine::Screen::SetResolution(720, 1280);
    net.calls->calls.clear();
    AdManager* m = Make();
    EXPECT_EQ(net.helper->bannerHeight, AdManager::GetBannerHeightInPixel());
    const AdManager::Rect& r = AdManager::bannerBgRect();
    EXPECT_EQ(r.y, 1280 - 60);
    EXPECT_EQ(r.width, 720);
    EXPECT_EQ(r.height, 1280);
    ASSERT_NE(m->BannerBackdrop(), nullptr);
    auto* image = m->BannerBackdrop()->GetComponentInChildren<engine::Image>(true);
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->color().a, 0.7f);

    Frames(1);
    EXPECT_FALSE(m->BannerBackdrop()->activeSelf());
    m->Run(273);
    Frames(1);
    EXPECT_FALSE(m->BannerBackdrop()->activeSelf()) << "loading";
    net.banner->Fill();  // the load callback shows a loaded, unhidden banner
    EXPECT_EQ(net.calls->Count("Banner.Show"), 1u);
    Frames(1);
    EXPECT_TRUE(m->BannerBackdrop()->activeSelf());
    m->HideBanner();
    Frames(1);
    EXPECT_FALSE(m->BannerBackdrop()->activeSelf());
    // The banner is shown again first, so that the backdrop goes away because of Stop and not
    // because of the earlier HideBanner.
    m->ShowBanner();
    m->Stop();
    Frames(1);
    EXPECT_FALSE(m->BannerBackdrop()->activeSelf());
    // Muting still reaches the helper after Stop.
    m->SetAdsMuted(true);
    EXPECT_EQ(net.calls->Count("Helper.SetAdsMuted 1"), 1u);
}

}  // namespace
