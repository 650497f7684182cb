// The interstitial front over the SDK's interstitial ad: the click flag decides the close's result
// and reports, audio pauses from the opening to the close, a new ad loads after every close and 30
// s after a failed load, and an ad that is not ready at Show loads again.
#include "services/AdMobInterstitialImpl.h"

#include <gtest/gtest.h>

#include "services/AdMobFixture.h"

namespace {

using Larkspire::Promotion::AdMobInterstitialImpl;
using Status = Larkspire::Promotion::Interstitial::Status;
using Outcome = sdk::RecordingAdNetwork::LoadOutcome;

// Collects the load results and a journal that notes the audio state with each step of a show, so
// one comparison checks both the order and the pausing.
class AdMobInterstitialImplTest : public admob_test::AdMobTest {
  protected:
    std::unique_ptr<AdMobInterstitialImpl> Make() {
        auto ad = std::make_unique<AdMobInterstitialImpl>("sim-interstitial", std::vector<std::string>{"p"});
        // The lambda captures the fixture. Each ad is a local of its test and is gone before the
        // fixture's lists are.
        ad->admanagerCallback.OnAdLoad = [this](bool ok) { loads.push_back(ok); };
        return ad;
    }
    // The line "show audio" is written after Show returns but ahead of the frame. Its place at the
    // head of the journal proves that Show neither calls back nor pauses audio by itself; the
    // opening and the close both arrive in the one frame that follows.
    void ShowAndClose(AdMobInterstitialImpl& ad) {
        ad.Show(
            "resume", [this] { journal.push_back(std::string("shown audio ") + (engine::AudioListener::pause() ? "paused" : "on")); },
            [this](bool clicked) { journal.push_back(std::string("closed ") + (clicked ? "true" : "false")); });
        journal.push_back(std::string("show audio ") + (engine::AudioListener::pause() ? "paused" : "on"));
        Frames(1);
    }
    std::vector<bool> loads;
    std::vector<std::string> journal;
};

// Runs the same show twice, with and without a click. The click decides the callback's value, the
// final status (success or fail) and whether the two click events are sent.
TEST_F(AdMobInterstitialImplTest, ClickedAndUnclickedClosesReportTheirResultAndLoadAgain) {
    struct Case {
        bool leave;
        std::vector<std::string> journal, adEvents, attributions;
        const char* impression;
    };
    const Case cases[] = {
        {false,
         {"show audio on", "shown audio paused", "closed false"},
         {"Show Interstitial RecordingAdapter resume"},
         {"impression ad_status=chance ad_zone=resume ad_network=RecordingAdapter ad_type=INTERSTITIAL",
          "impression ad_status=fail ad_zone=resume ad_network=RecordingAdapter ad_type=INTERSTITIAL"},
         "fail|resume|RecordingAdapter|1"},
        {true,
         {"show audio on", "shown audio paused", "closed true"},
         {"Show Interstitial RecordingAdapter resume", "Clicked Interstitial RecordingAdapter resume"},
         {"impression ad_status=chance ad_zone=resume ad_network=RecordingAdapter ad_type=INTERSTITIAL",
          "impression ad_status=success ad_zone=resume ad_network=RecordingAdapter ad_type=INTERSTITIAL",
          "af_ad_clicked ad_type=interstitial ad_network=RecordingAdapter ad_zone=resume"},
         "success|resume|RecordingAdapter|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave ? "clicked" : "not clicked");
        sdk::RecordingAdNetwork::Script script;
        // Leaving the app is what the front takes as a click.
        script.leave = c.leave;
        network->SetScript("sim-interstitial", script);
        auto ad = Make();
        ad->Load();
        EXPECT_EQ(ad->status, Status::Loading);
        Frames(1);
        ASSERT_EQ(ad->status, Status::Loaded);
        // Drops the records of the first load, so the lists below hold only what the show and its
        // close produce.
        network->ClearRecords();
        attribution->Clear();
        analytics->Clear();
        journal.clear();
        ShowAndClose(*ad);
        EXPECT_EQ(journal, c.journal);
        EXPECT_FALSE(engine::AudioListener::pause());
        EXPECT_EQ(AdEvents(), c.adEvents);
        auto attributions = Attributions();
        // The opening also sends a delay report. It is taken out here so that each case lists just
        // the chance and the final status.
        std::erase_if(attributions, [](const std::string& a) { return a.find("ad_status=delay") != std::string::npos; });
        EXPECT_EQ(attributions, c.attributions);
        EXPECT_EQ(Impressions().back(), c.impression);
        // The next ad loads at once, a new SDK object.
        EXPECT_EQ(ad->status, Status::Loading);
        // The used ad is destroyed before the next one is requested, all within the frame of the
        // close.
        EXPECT_EQ(network->Calls(), (std::vector<std::string>{"show interstitial sim-interstitial",
                                                              "destroy interstitial sim-interstitial",
                                                              "load interstitial sim-interstitial"}));
        Frames(1);
        EXPECT_EQ(ad->status, Status::Loaded);
        EXPECT_FALSE(ad->didClicked) << "the click flag belongs to one show";
    }
}

// The front believes it is Loaded, but the SDK object says it is not ready. Show must then refuse,
// return to a loadable state and request a new ad, or no interstitial could be shown again.
TEST_F(AdMobInterstitialImplTest, NotReadyAtShowAnswersFalseNextFrameAndLoadsAgain) {
    sdk::RecordingAdNetwork::Script script;
    script.notReady = true;
    network->SetScript("sim-interstitial", script);
    auto ad = Make();
    ad->Load();
    Frames(1);
    ASSERT_EQ(ad->status, Status::Loaded);
    // Show starts the replacement load at once, so the default script has to be in place before
    // it, to let that load end in a usable ad.
    network->SetScript("sim-interstitial", {});
    // Result starts as true, so a false at the end can only come from the callback.
    bool answered = false, result = true;
    ad->Show("resume", nullptr, [&](bool clicked) {
        answered = true;
        result = clicked;
    });
    EXPECT_FALSE(answered) << "the refusal comes in the next frame";
    EXPECT_TRUE(Asserted("AdMobInterstitialImpl] OnShow() : admob is not loaded"));
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"FailedShow Interstitial RecordingAdapter resume"});
    // The chance is reported before the readiness is known. No delay or fail follows, because the
    // ad never opened.
    EXPECT_EQ(Impressions(), std::vector<std::string>{"chance|resume|RecordingAdapter|1"});
    EXPECT_EQ(ad->status, Status::Loading) << "back to Init and loading again, not stuck in Show";
    Frames(1);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(result);
    EXPECT_EQ(ad->status, Status::Loaded);
    EXPECT_FALSE(engine::AudioListener::pause());
}

// After a failure the front drops the SDK object and goes back to Init, then waits 30 seconds
// before it tries again.
TEST_F(AdMobInterstitialImplTest, AFailedLoadDestroysAndTriesAgainThirtySecondsLater) {
    sdk::RecordingAdNetwork::Script script;
    script.loads = {Outcome::NoFill, Outcome::Fill};
    network->SetScript("sim-interstitial", script);
    auto ad = Make();
    ad->Load();
    Frames(1);
    EXPECT_EQ(loads, std::vector<bool>{false});
    EXPECT_EQ(ad->status, Status::Init);
    EXPECT_EQ(ad->admob(), nullptr);
    // 1800 frames are 30 seconds at 60 frames a second. By then the second request has been sent,
    // and its result needs one more frame.
    Frames(1800);
    EXPECT_EQ(network->Requests().size(), 2u);
    Frames(1);
    EXPECT_EQ(loads, (std::vector<bool>{false, true}));
    // A load while loading is refused with a warning.
    ad->Load();
    EXPECT_EQ(network->Requests().size(), 2u);
}

// The name from the SDK is reported, while the network named in the order stays readable in
// adNetwork.
TEST_F(AdMobInterstitialImplTest, ReportsTheSdksAdapterWhateverTheOrderSays) {
    auto ad = Make();
    ad->networkInConfig = "admob";
    ad->Load();
    Frames(1);
    EXPECT_EQ(ad->networkAdapterName(), "RecordingAdapter");
    EXPECT_EQ(ad->adNetwork, "admob");
}

// Destroy without an ad raises a non-fatal assert and leaves the front in Init. With an ad it
// works even in the middle of a load, as no frame has passed since Load here, and the front can
// load again afterwards.
TEST_F(AdMobInterstitialImplTest, DestroyReleasesTheAdAndAssertsWithoutOne) {
    auto ad = Make();
    ad->Destroy();
    EXPECT_TRUE(Asserted("AdMobInterstitialImpl] Destroy() : admob is null"));
    EXPECT_EQ(ad->status, Status::Init);
    ad->Load();
    // Held separately, because the front lets go of the ad in Destroy.
    auto sdkAd = ad->admob();
    ad->Destroy();
    EXPECT_TRUE(sdkAd->IsDestroyed());
    EXPECT_TRUE(ad->IsLoadable());
    EXPECT_FALSE(ad->IsLoaded());
}

}  // namespace

namespace {

// The three sinks in one journal: the event log through its analytics forward, attribution and
// game analytics, each a fake that notes itself in the same list.
using Journal = std::shared_ptr<std::vector<std::string>>;
// The base recorders keep separate lists, which can't show the order between sinks. These three
// subclasses write to one shared list instead. The base method isn't called, so the recorders' own
// lists miss these events.
class JournalAnalytics : public sdk::RecordingAnalytics {
  public:
    explicit JournalAnalytics(Journal journal) : journal_(std::move(journal)) {}
    void LogEvent(const std::string& name, const sdk::AnalyticsParameters& params) override {
        // Other events are left out. The first parameter is the status, and only success is
        // marked, so chance and delay both appear as a plain entry.
        if (name == "impression")
            journal_->push_back("analytics impression" + std::string(params.at(0).second == "success" ? " success" : ""));
    }

  private:
    Journal journal_;
};
class JournalAttribution : public sdk::RecordingAttribution {
  public:
    explicit JournalAttribution(Journal journal) : journal_(std::move(journal)) {}
    // Reads the first pair, so the values must not be empty. For af_ad_clicked that pair is the ad
    // type, so the entry gets no success mark.
    void TrackRichEvent(const std::string& name, const TextMap& values) override {
        journal_->push_back("attribution " + name + (values.front().second == "success" ? " success" : ""));
    }

  private:
    Journal journal_;
};
class JournalGameAnalytics : public sdk::RecordingGameAnalytics {
  public:
    explicit JournalGameAnalytics(Journal journal) : journal_(std::move(journal)) {}
    // Only the action matters for the order; the other arguments are covered by the test of
    // clicked and unclicked closes.
    void AddAdEvent(sdk::GAAdAction action, sdk::GAAdType /*type*/, const std::string& /*sdkName*/,
                    const std::string& /*placement*/) override {
        journal_->push_back(std::string("game analytics ") + sdk::GAAdActionName(action));
    }

  private:
    Journal journal_;
};

// Fixes the order between the sinks for a clicked close: event log, game analytics, then
// attribution. Moving one report past another in the close handler would break this test even if
// each sink still got the same events.
TEST_F(AdMobInterstitialImplTest, AClickedCloseReachesTheThreeSinksInOrder) {
    auto journal = std::make_shared<std::vector<std::string>>();
    // The journal sinks replace the recorders the fixture installed, before the ad exists, so no
    // report can go to the old ones.
    sdk::Analytics::Install(std::make_shared<JournalAnalytics>(journal));
    sdk::Attribution::Install(std::make_shared<JournalAttribution>(journal));
    sdk::GameAnalyticsSdk::Install(std::make_shared<JournalGameAnalytics>(journal));
    sdk::RecordingAdNetwork::Script script;
    script.leave = true;
    network->SetScript("sim-interstitial", script);
    auto ad = Make();
    ad->Load();
    Frames(1);
    // Both callbacks may be null; the reports don't depend on them.
    ad->Show("resume", nullptr, nullptr);
    // Show has already sent its chance reports. Clearing here leaves only what the next frame
    // brings, the opening and the close.
    journal->clear();
    Frames(1);
    // The opening's "delay" pair first, then the close's steps.
    EXPECT_EQ(*journal, (std::vector<std::string>{"analytics impression", "attribution impression",
                                                  "analytics impression success", "game analytics Show",
                                                  "game analytics Clicked", "attribution impression success",
                                                  "attribution af_ad_clicked"}));
}

}  // namespace
