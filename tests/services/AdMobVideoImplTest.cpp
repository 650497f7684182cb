// The rewarded-video front over the SDK's rewarded ad: the cycle of load, show, reward and close
// with its reports, the refusal of an unloaded video, retries after failed loads, a new SDK ad per
// load, and the revenue of paid reports in single precision.
#include "services/AdMobVideoImpl.h"

#include <gtest/gtest.h>

#include "services/AdMobFixture.h"
#include "services/AdMobReport.h"

namespace {

using Larkspire::Platform;
using Larkspire::Promotion::AdMobReport;
using Larkspire::Promotion::AdMobVideoImpl;
using Larkspire::Promotion::Video;
using Status = Video::Status;
using Outcome = sdk::RecordingAdNetwork::LoadOutcome;

// Runs the rewarded-video front against a scripted ad network and reads back what it reported. A
// test sets a script for the ad unit, makes a video, loads it and steps frames, since the
// network's answers arrive on a later frame and not within the call. Show then leads to the
// reward, the close and an immediate reload. Along the way impressions, ad events and attribution
// lines are recorded, and the tests compare them in order.
class AdMobVideoImplTest : public admob_test::AdMobTest {
  protected:
    AdMobVideoImplTest() {
        sdk::RecordingAdNetwork::Script script;
        // 1234 micros are 0.001234 USD, the revenue that the cycle test expects in its attribution
        // line.
        script.paid = sdk::AdValue{sdk::AdValue::PrecisionType::Precise, 1234, "USD"};
        network->SetScript("sim-rewarded", script);
    }
    std::unique_ptr<AdMobVideoImpl> Make(const std::string& networkName = "admob") {
        auto video = std::make_unique<AdMobVideoImpl>(networkName, "sim-rewarded", std::vector<std::string>{"p1"});
        // The callback captures the fixture, which is fine because each test's video is a local
        // and dies before the fixture does.
        video->admanagerCallback.OnAdLoad = [this](bool ok) { loads.push_back(ok); };
        return video;
    }
    std::vector<bool> loads;
    std::vector<bool> closes;
};

TEST_F(AdMobVideoImplTest, RewardedCycleReportsAndHandsTheRewardToTheMainThread) {
    auto video = Make();
    video->Load(nullptr);
    EXPECT_EQ(video->status, Status::Init) << "a loading video stays Init";
    Frames(1);
    EXPECT_EQ(video->status, Status::Loaded);
    EXPECT_EQ(loads, std::vector<bool>{true});
    EXPECT_EQ(video->networkAdapterName(), "RecordingAdapter");

    // The close callback stores the thread it ran on, so the test can tell a call on the main
    // thread from one made straight from an SDK thread.
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id closedOn;
    video->Show("video", [&](bool earned) {
        closes.push_back(earned);
        closedOn = std::this_thread::get_id();
    });
    // The status and the audio pause change within Show itself, before any frame has run.
    EXPECT_EQ(video->status, Status::Show);
    EXPECT_TRUE(engine::AudioListener::pause()) << "audio pauses as the show starts";
    // With this script one frame is enough for the opening, the reward and the close.
    Frames(1);
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(closedOn, main);
    EXPECT_FALSE(engine::AudioListener::pause()) << "audio comes back at the close";
    EXPECT_EQ(Platform::RecoverPoint(), "") << "the ad's recover point goes with it";
    EXPECT_EQ(video->status, Status::Init) << "reloading at once";
    // One request is the first load, the other the reload that the close started.
    EXPECT_EQ(network->Requests().size(), 2u);

    const auto impressions = Impressions();
    ASSERT_EQ(impressions.size(), 3u);
    EXPECT_EQ(impressions[0], "chance|video|RecordingAdapter|3");
    // One frame at 60 per second is 0.01666 s. Only the start of the text is compared, as the last
    // digits depend on float rounding.
    EXPECT_EQ(impressions[1].rfind("delay|video|RecordingAdapter|3|0.01666", 0), 0u) << impressions[1]
        << ": the opening came one frame after the show";
    EXPECT_EQ(impressions[2], "success|video|RecordingAdapter|3");
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Show RewardedVideo RecordingAdapter video",
                                                    "RewardReceived RewardedVideo RecordingAdapter video"}));
    const auto attributions = Attributions();
    // There is one line more here than in the impressions: the paid report, which falls between
    // the delay and the success.
    ASSERT_EQ(attributions.size(), 4u);
    EXPECT_EQ(attributions[0], "impression ad_status=chance ad_zone=video ad_network=RecordingAdapter ad_type=VIDEO");
    EXPECT_EQ(attributions[1].rfind(
                  "impression ad_status=delay ad_zone=video ad_network=RecordingAdapter ad_type=VIDEO ad_delay=0.01666", 0),
              0u)
        << attributions[1];
    EXPECT_EQ(attributions[2],
              "impression ad_status=ilrd ad_unit_network_name=RecordingAdapter ad_unit_precision=Precise "
              "mediation=admob ad_unit_format=VIDEO af_revenue=0.001234 af_currency=USD");
    EXPECT_EQ(attributions[3], "impression ad_status=success ad_zone=video ad_network=RecordingAdapter ad_type=VIDEO");
}

TEST_F(AdMobVideoImplTest, OpeningSetsTheRecoverPointAndClosingReleasesIt) {
    sdk::RecordingAdNetwork::Script script;
    // Keeps the ad open after the show. In the default cycle it opens and closes within one frame,
    // so the recover point could not be seen while set.
    script.closeOnShow = false;
    network->SetScript("sim-rewarded", script);
    auto video = Make();
    video->Load(nullptr);
    Frames(1);
    video->Show("video", [&](bool earned) { closes.push_back(earned); });
    Frames(1);
    EXPECT_EQ(Platform::RecoverPoint(), "rewardvideoads");
    // Closes the ad by hand. The reward was already earned, so the callback still gets true.
    network->Close(video->admob());
    Frames(1);
    EXPECT_EQ(Platform::RecoverPoint(), "");
    EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(AdMobVideoImplTest, ClosedBeforeTheRewardIsAFailAndFalse) {
    sdk::RecordingAdNetwork::Script script;
    // The ad closes without granting a reward, which turns the last report from success to fail
    // and leaves out the RewardReceived event.
    script.reward = false;
    network->SetScript("sim-rewarded", script);
    auto video = Make();
    video->Load(nullptr);
    Frames(1);
    // The front has to restore the pause state it found, not simply unpause: here it was on before
    // the show, so it must still be on after the close.
    engine::AudioListener::SetPause(true);  // paused before: stays paused after
    video->Show("video", [&](bool earned) { closes.push_back(earned); });
    Frames(1);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_EQ(Impressions().back(), "fail|video|RecordingAdapter|3");
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"Show RewardedVideo RecordingAdapter video"});
    EXPECT_EQ(Attributions().back(),
              "impression ad_status=fail ad_zone=video ad_network=RecordingAdapter ad_type=VIDEO");
}

TEST_F(AdMobVideoImplTest, ShowOfAnUnloadedVideoIsRefusedWithinTheCall) {
    auto video = Make();
    video->Show("video", [&](bool earned) { closes.push_back(earned); });
    // No frame has run, so the callback was called before Show returned. A caller must be ready
    // for that.
    EXPECT_EQ(closes, std::vector<bool>{false});
    // No ad was loaded, so there is no adapter to name and the reports say unknown. The chance is
    // still counted, but no delay, success or fail follows it.
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"FailedShow RewardedVideo unknown video"});
    EXPECT_EQ(Impressions(), std::vector<std::string>{"chance|video|unknown|3"});
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(AdMobVideoImplTest, AFailedLoadTriesAgainThirtySecondsLater) {
    sdk::RecordingAdNetwork::Script script;
    // The outcomes are used up in order: the first request finds no fill, the second is filled.
    script.loads = {Outcome::NoFill, Outcome::Fill};
    network->SetScript("sim-rewarded", script);
    auto video = Make();
    video->Load(nullptr);
    Frames(1);
    EXPECT_EQ(loads, std::vector<bool>{false});
    EXPECT_EQ(network->Requests().size(), 1u);
    // 1799 frames after the failure are one short of 30 s at 60 frames per second, so there must
    // be no new request yet.
    Frames(1799);
    EXPECT_EQ(network->Requests().size(), 1u);
    Frames(1);
    ASSERT_EQ(network->Requests().size(), 2u) << "1800 frames (30 s) after the failure";
    // The retry's request goes out on frame 1800, and its answer needs one more frame.
    Frames(1);
    EXPECT_EQ(loads, (std::vector<bool>{false, true}));
    EXPECT_EQ(video->status, Status::Loaded);
}

TEST_F(AdMobVideoImplTest, ALoadReplacesTheEarlierSdkAdAndDestroyReleasesIt) {
    sdk::RecordingAdNetwork::Script script;
    // A request that is never answered keeps the video in Init, which is what lets the second Load
    // through.
    script.loads = {Outcome::Never};
    network->SetScript("sim-rewarded", script);
    auto video = Make();
    video->Load(nullptr);
    // Holding the first ad here lets the test look at it after the front has replaced it.
    auto first = video->admob();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(video->IsLoadable()) << "still Init while the request is under way";
    video->Load(nullptr);
    EXPECT_TRUE(first->IsDestroyed());
    // Handlers left on the old ad could report a late answer as if it belonged to the new one.
    EXPECT_EQ(first->OnAdLoaded.ListenerCount(), 0u) << "the old ad's handlers are gone";
    auto second = video->admob();
    EXPECT_EQ(second->OnAdLoaded.ListenerCount(), 1u);
    video->Destroy();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(video->admob(), nullptr);
    EXPECT_EQ(video->status, Status::Init);
    // The old ad is destroyed before the new request goes out, so the two never overlap.
    EXPECT_EQ(network->Calls(), (std::vector<std::string>{"load rewarded sim-rewarded", "destroy rewarded sim-rewarded",
                                                          "load rewarded sim-rewarded",
                                                          "destroy rewarded sim-rewarded"}));
    // A refusal by status: a loaded video answers a second load with false at once.
    network->SetScript("sim-rewarded", {});
    video->Load(nullptr);
    Frames(1);
    // Starts as true so that a false can only come from the callback. No frame runs in between, so
    // the answer came within the call.
    bool answered = true;
    video->Load([&](bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
}

TEST_F(AdMobVideoImplTest, NpaIsOneOnlyInAConsentCountryWithoutTargetingConsent) {
    struct Case {
        const char* country;
        bool targeting;
        const char* npa;
    };
    // DE stands for a consent country and KR for one without. Only DE without the targeting
    // consent gives 1.
    for (const Case& c : {Case{"DE", false, "1"}, Case{"DE", true, "0"}, Case{"KR", false, "0"}, Case{"KR", true, "0"}}) {
        SCOPED_TRACE(std::string(c.country) + (c.targeting ? " agreed" : " not agreed"));
        SetCountry(c.country);
        Platform::IsTargetingAdsAgreed(c.targeting);
        // Requests from the earlier cases would otherwise stay in the record, and index 0 below
        // would be the wrong one.
        network->ClearRecords();
        auto video = Make();
        video->Load(nullptr);
        ASSERT_EQ(network->Requests().size(), 1u);
        EXPECT_EQ(network->Requests()[0].npa, c.npa);
    }
}

TEST_F(AdMobVideoImplTest, AnOrderNetworkOtherThanAdmobIsTheAdapterName) {
    // With admob as the order network the adapter name comes from the loaded ad, as the cycle test
    // shows. Any other name given here is used as it is.
    auto video = Make("unity");
    video->Load(nullptr);
    Frames(1);
    EXPECT_EQ(video->networkAdapterName(), "unity");
}

TEST_F(AdMobVideoImplTest, PaidRevenueRoundsToThousandthsInSinglePrecision) {
    struct Case {
        int64_t micros;
        float added;  // to each counter: the revenue to three places, halves to even
    };
    // 1500 micros are 1.5 thousandths and go to 2, while 2500 are 2.5 and also go to 2, the even
    // neighbour. 3500 would go to 4 if it were an exact half, but as a float it lies just under
    // 3.5 and goes to 3.
    const Case cases[] = {{1234, 0.001f}, {1500, 0.002f}, {2500, 0.002f}, {500, 0.f}, {3500, 0.003f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AdMobReport::Rounded(AdMobReport::Revenue(c.micros)), c.added) << c.micros;
    EXPECT_FLOAT_EQ(AdMobReport::Revenue(3500) * 1000.0f, 3.4999998f) << "single precision lands below the half";
    EXPECT_EQ(AdMobReport::Text(AdMobReport::Revenue(1234)), "0.001234");
    auto video = Make();
    video->Load(nullptr);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.micros);
        const float before = Platform::IAARevenue();
        const int imps = Platform::IAARewardImp();
        attribution->Clear();
        // Raises the paid report without a show, so revenue is counted from the report alone.
        network->RaisePaidNow(video->admob(), {sdk::AdValue::PrecisionType::Estimated, c.micros, "EUR"});
        Frames(1);
        ASSERT_EQ(attribution->Events().size(), 1u);
        // The events are kept in a local so that the reference taken into them on the next line
        // stays valid.
        const auto events = attribution->Events();
        const auto& values = events[0].values;
        // Indexes follow the order of the paid line in the cycle test: 2 is the precision, 5 the
        // revenue, 6 the currency. The event carries the unrounded revenue, and only the counters
        // take the rounded one.
        EXPECT_EQ(values[5], (std::pair<std::string, std::string>{
                                 "af_revenue", AdMobReport::Text(AdMobReport::Revenue(c.micros))}));
        EXPECT_EQ(values[2].second, "Estimated");
        EXPECT_EQ(values[6].second, "EUR");
        EXPECT_FLOAT_EQ(Platform::IAARevenue(), before + AdMobReport::Rounded(AdMobReport::Revenue(c.micros)));
        // This holds for 500 micros too, which add 0 to the revenue but still one impression.
        EXPECT_EQ(Platform::IAARewardImp(), imps + 1) << "every paid video counts a rewarded impression";
    }
    EXPECT_EQ(UserProperties().back(), "iaa_reward_revenue=" + AdMobReport::Text(Platform::IAARewardRevenue()));

    // The counters are stored: a restart reads them back.
    const float revenue = Platform::IAARevenue(), ltv = Platform::LTV();
    Reopen();
    EXPECT_FLOAT_EQ(Platform::IAARevenue(), revenue);
    // The sum of the five cases: 0.001 + 0.002 + 0.002 + 0 + 0.003.
    EXPECT_FLOAT_EQ(Platform::IAARevenue(), 0.008f);
    EXPECT_FLOAT_EQ(Platform::LTV(), ltv);
    EXPECT_EQ(Platform::IAARewardImp(), 5);
}

}  // namespace
