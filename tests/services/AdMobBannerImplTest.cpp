// The banner front over the SDK's banner view: its states through load, show and hide, a failed
// load that stays Loading, the reports of a click and its recover point, and the adapter name.
#include "services/AdMobBannerImpl.h"

#include <gtest/gtest.h>

#include "services/AdMobFixture.h"

namespace {

using Larkspire::Platform;
using Larkspire::Promotion::AdMobBannerImpl;
using Status = AdMobBannerImpl::Status;
using Outcome = sdk::RecordingAdNetwork::LoadOutcome;

// Drives the banner front against the recording network of the base fixture. Nothing is loaded
// until a test asks for it.
class AdMobBannerImplTest : public admob_test::AdMobTest {
  protected:
    // Only builds the front. The SDK view appears in Initialize, so a test must call that before
    // Load. The last argument puts the banner at the bottom, as the position check in the first
    // test shows.
    std::unique_ptr<AdMobBannerImpl> Make(const std::string& networkName = "admob") {
        auto banner = std::make_unique<AdMobBannerImpl>(networkName, "sim-banner", true);
        return banner;
    }
    // The load results in order of arrival; a length of 1 also proves that the callback ran just
    // once.
    std::vector<bool> loads;
};

// Follows one banner through its whole life. Initialize gives None, Load gives Loading until a
// frame delivers the result, and Destroy goes to Init, where the view is gone.
TEST_F(AdMobBannerImplTest, StatesFollowLoadShowHideAndDestroy) {
    auto banner = Make();
    EXPECT_FALSE(banner->IsLoadable()) << "no view before Initialize";
    banner->Initialize();
    ASSERT_NE(banner->admob(), nullptr);
    EXPECT_EQ(banner->admob()->Position(), sdk::AdPosition::Bottom);
    EXPECT_EQ(banner->status, Status::None);
    EXPECT_TRUE(banner->IsLoadable());
    banner->Load([this](bool ok) { loads.push_back(ok); });
    EXPECT_EQ(banner->status, Status::Loading);
    EXPECT_FALSE(banner->IsLoadable());
    EXPECT_FALSE(banner->IsLoaded());
    Frames(1);
    EXPECT_EQ(loads, std::vector<bool>{true});
    EXPECT_TRUE(banner->IsLoaded());
    banner->Show();
    EXPECT_TRUE(banner->IsVisible());
    banner->Hide();
    EXPECT_TRUE(banner->IsHidden());
    EXPECT_TRUE(banner->IsLoaded()) << "a hidden banner stays loaded";
    banner->Show();
    // Keeps the view alive past Destroy. The front drops its own pointer, so the destroyed state
    // could not be read through it.
    auto view = banner->admob();
    banner->Destroy();
    EXPECT_EQ(banner->status, Status::Init);
    EXPECT_EQ(banner->admob(), nullptr);
    EXPECT_TRUE(view->IsDestroyed());
    EXPECT_FALSE(banner->IsLoaded());
    // Hide was called once but appears twice, because Destroy hides the banner before it destroys
    // the view.
    EXPECT_EQ(network->Calls(), (std::vector<std::string>{"load banner sim-banner", "show banner sim-banner",
                                                          "hide banner sim-banner", "show banner sim-banner",
                                                          "hide banner sim-banner", "destroy banner sim-banner"}));
    // Without a view the operations assert and stop.
    banner->Show();
    EXPECT_TRUE(Asserted("AdMobBannerImpl] Show : Banner Instance is null"));
    // With no view to load into, Reload returns without creating one.
    banner->Reload();
    EXPECT_EQ(banner->admob(), nullptr);
}

// Unlike the interstitial, the banner front starts no new attempt by itself. It stays Loading,
// which also makes IsLoadable false, and only Reload gets it out of that state.
TEST_F(AdMobBannerImplTest, AFailedLoadStaysLoadingWithoutARetry) {
    sdk::RecordingAdNetwork::Script script;
    // The outcomes are used up in order: the first request fails and the one made by Reload fills.
    script.loads = {Outcome::NoFill, Outcome::Fill};
    network->SetScript("sim-banner", script);
    auto banner = Make();
    banner->Initialize();
    banner->Load([this](bool ok) { loads.push_back(ok); });
    // Longer than the 1800 frames after which the interstitial tries again, so a retry on the same
    // delay would show up as a second request.
    Frames(2000);
    EXPECT_EQ(loads, std::vector<bool>{false});
    EXPECT_EQ(banner->status, Status::Loading);
    EXPECT_FALSE(banner->IsLoadable());
    EXPECT_EQ(network->Requests().size(), 1u);
    banner->Reload();
    Frames(1);
    EXPECT_EQ(loads, (std::vector<bool>{false, true})) << "the listener keeps the callback across a reload";
    EXPECT_EQ(banner->status, Status::Loaded);
}

// A click is reported in two steps. Leaving the app reports "delay" and sets the recover point,
// and coming back reports "success" and releases it.
TEST_F(AdMobBannerImplTest, AClickReportsDelayThenSuccessAndReleasesItsRecoverPoint) {
    auto banner = Make();
    banner->Initialize();
    banner->Load();
    Frames(1);
    banner->Show();
    network->Leave(banner->admob());
    Frames(1);
    EXPECT_EQ(Platform::RecoverPoint(), "click");
    // Checked before the close, so the delay report is known to go out while the user is still
    // away.
    EXPECT_EQ(Impressions(), std::vector<std::string>{"delay|banner|RecordingAdapter|2|0"});
    network->Close(banner->admob());
    Frames(1);
    EXPECT_EQ(Platform::RecoverPoint(), "");
    EXPECT_EQ(Impressions().back(), "success|banner|RecordingAdapter|2");
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"Clicked Banner RecordingAdapter "});
    EXPECT_EQ(Attributions(),
              (std::vector<std::string>{
                  "impression ad_status=delay ad_zone=banner ad_network=RecordingAdapter ad_type=banner",
                  "impression ad_status=success ad_zone=banner ad_network=RecordingAdapter ad_type=banner",
                  "af_ad_clicked ad_type=banner ad_network=RecordingAdapter ad_zone=banner"}));
}

// An order for "admob" takes the adapter name the SDK gives after a load, while an order for any
// other network keeps its own name. Before the load both say "unknown".
TEST_F(AdMobBannerImplTest, AdapterNameIsTheOrdersNetworkUnlessAdmob) {
    struct Case {
        const char* network;
        const char* adapter;
    };
    for (const Case& c : {Case{"admob", "RecordingAdapter"}, Case{"applovin", "applovin"}}) {
        auto banner = Make(c.network);
        EXPECT_EQ(banner->networkAdapterName(), "unknown") << "before the first load";
        banner->Initialize();
        banner->Load();
        Frames(1);
        EXPECT_EQ(banner->networkAdapterName(), c.adapter);
    }
}

// Ad revenue is counted for a banner, but the reward impression counter must stay at 0 because a
// banner gives no reward.
TEST_F(AdMobBannerImplTest, PaidReportsLeaveTheRewardCountersAlone) {
    auto banner = Make();
    banner->Initialize();
    banner->Load();
    Frames(1);
    // The value is in millionths, so 2500 is 0.0025 USD. The counters and the user properties
    // carry it with three decimals, as 0.002.
    network->RaisePaidNow(banner->admob(), {sdk::AdValue::PrecisionType::Precise, 2500, "USD"});
    Frames(1);
    EXPECT_FLOAT_EQ(Platform::IAARevenue(), 0.002f);
    EXPECT_FLOAT_EQ(Platform::LTV(), 0.002f);
    EXPECT_EQ(Platform::IAARewardImp(), 0);
    EXPECT_EQ(attribution->Events().at(0).values.at(4).second, "BANNER");
    EXPECT_EQ(UserProperties(), (std::vector<std::string>{"iaa_revenue=0.002", "ltv=0.002"}));
}

}  // namespace
