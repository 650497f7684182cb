// Attribution start-up and callbacks: the consent gate at creation, the calls of the start in
// order, tracking switched by either consent kind without a second start, conversion data turned
// into the campaign and the "c" property set on the analytics service once its check is done, the
// push token handed on before any start, and the vocabulary tables.
#include "services/AppsFlyerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/attribution/Attribution.h"
#include "services/AFCustomEvents.h"
#include "services/AFInAppEvents.h"
#include "services/AppsFlyerInviteInfo.h"
#include "services/AppsFlyerTrackerCallbacks.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/FirebaseInitializer.h"
#include "support/Services.h"

namespace {

using Larkspire::Platform;

// Runs the attribution manager against recording attribution and analytics services and checks the
// calls that reach them. A test sets country and consent, creates the manager on an object, and
// may then post reports as the service would from its own thread. Those reach the callback object
// on the main thread, set the campaign name, and lead to an analytics property once the Firebase
// check is done. Manager, gateway and installed services are global, so the fixture resets them on
// both sides of each test.
class AttributionTest : public support::ServicesTest {
  protected:
    AttributionTest() {
        // The static state goes first, then the recorders are installed, and the start-up hook
        // runs last, so whatever it triggers already meets the recorders.
        AppsFlyerManager::Reset();
        FirebaseAnalyticsHelper::Reset();
        sdk::Attribution::Install(service);
        sdk::Analytics::Install(analytics);
        AppsFlyerManager::BeforeSceneLoad();
    }
    ~AttributionTest() override {
        // Joins the service's thread before anything is torn down, so it can't post a report to
        // objects that are gone.
        service->Join();
        // The holder is empty in tests that never call Create, and the callback object exists only
        // after a start, so both are looked up before they are destroyed.
        if (engine::GameObject* h = holder.get_if()) engine::GameObject::DestroyImmediate(h);
        if (engine::GameObject* c = Engine().Find(AppsFlyerManager::kCallbackObject))
            engine::GameObject::DestroyImmediate(c);
        AppsFlyerManager::Reset();
        FirebaseAnalyticsHelper::Reset();
        sdk::Attribution::Install(nullptr);
        sdk::Analytics::Install(nullptr);
    }

    AppsFlyerManager* Create() {
        holder = engine::GameObject::Create("Startup");
        // Adding the component is what runs the consent gate and, if it passes, the whole start.
        // Set country and consent before calling Create.
        return holder->AddComponent<AppsFlyerManager>("dev-key", "app-id");
    }
    // The service reports on the main thread, a frame after its thread posted it.
    void Report(const std::string& operation, const std::string& text) {
        service->ReportFromThread(operation, text);
        // Joining first makes sure the report is queued, so the frame that follows delivers it
        // every time.
        service->Join();
        Frames();
    }
    // "af_id" goes through the gateway, which holds it until its start-up step (not run here).
    static std::vector<std::string> ReservedAfIds() {
        std::vector<std::string> values;
        // Reads the properties the gateway is still holding back, as none of them has reached the
        // analytics recorder yet.
        for (const auto& p : FirebaseAnalyticsHelper::ReservedUserProperties())
            if (p.key == "af_id") values.push_back(p.value);
        return values;
    }
    // "c" goes straight to the analytics service.
    std::vector<std::string> Campaigns() const {
        std::vector<std::string> values;
        for (const auto& call : analytics->Calls("user_property"))
            if (call.name == "c") values.push_back(call.value);
        return values;
    }

    // Both recorders are created before the constructor body runs, which is where they are
    // installed.
    std::shared_ptr<sdk::RecordingAttribution> service = std::make_shared<sdk::RecordingAttribution>();
    std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
    engine::Ref<engine::GameObject> holder;
};

TEST_F(AttributionTest, ConsentCountryWithoutTermsStartsNothingThisRun) {
    SetCountry("DE");
    Platform::IsTOSAgreed(false);
    Create();
    // The component was added, but the gate kept it from becoming the instance and from creating
    // the callback object.
    EXPECT_EQ(AppsFlyerManager::Instance(), nullptr);
    EXPECT_EQ(Engine().Find(AppsFlyerManager::kCallbackObject), nullptr);
    EXPECT_TRUE(ReservedAfIds().empty());
    // Agreeing later reaches no started component: tracked from the next launch on.
    Platform::IsTOSAgreed(true);
    // Both consents are now given and the service still gets no call, because a component stopped
    // at the gate does not listen for consent changes.
    Platform::IsTargetingAdsAgreed(true);
    EXPECT_TRUE(service->Calls().empty());
}

TEST_F(AttributionTest, StartsAtCreationAndEitherConsentKindSwitchesTracking) {
    service->installId = "install-7";
    AppsFlyerManager* manager = Create();
    ASSERT_EQ(AppsFlyerManager::Instance(), manager);
    EXPECT_TRUE(manager->IsInitialized());
    const std::string adid = Larkspire::Profile::ADID();
    // The order is part of the check: collection, device id, key and app id are all set before the
    // start, which names the object that receives the callbacks.
    EXPECT_EQ(service->Calls(),
              (std::vector<std::string>{"collect true", "device " + adid, "key dev-key", "app app-id",
                                        "start dev-key AppsFlyerTrackerCallbacks"}));
    EXPECT_NE(Engine().Find(AppsFlyerManager::kCallbackObject), nullptr);
    EXPECT_EQ(ReservedAfIds(), (std::vector<std::string>{"install-7"}));
    EXPECT_TRUE(analytics->Calls("user_property").empty()) << "held by the gateway";

    // Drops the start-up calls, so that the list below holds nothing but the switches.
    service->Clear();
    Platform::IsTargetingAdsAgreed(false);
    Platform::IsTOSAgreed(true);
    Platform::IsTOSAgreed(false);
    // Each change passes on its own value and the two consents are not combined: the terms are
    // still refused here, yet agreeing to targeting ends with stop false.
    Platform::IsTargetingAdsAgreed(true);
    EXPECT_EQ(service->Calls(),
              (std::vector<std::string>{"stop true", "stop false", "stop true", "stop false"}));
}

TEST_F(AttributionTest, TrackingOnStartsOnlyAComponentNotYetStarted) {
    SetCountry("DE");
    Platform::IsTOSAgreed(false);
    AppsFlyerManager* manager = Create();
    // The argument reaches the service as its stop flag, so false turns tracking on. The component
    // did not start at creation, so the start has to come from these calls.
    manager->TrackingONOFF(false);
    manager->TrackingONOFF(true);
    manager->TrackingONOFF(false);
    const auto calls = service->Calls();
    // Tracking is turned on twice, but only one start may appear among the calls.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("start ", 0) == 0; }),
              1);
    EXPECT_EQ(calls.back(), "stop false");
}

TEST_F(AttributionTest, PushTokenGoesOnOnceBeforeAnyStartWhateverTheConsent) {
    SetCountry("DE");
    Platform::IsTOSAgreed(false);
    AppsFlyerManager::BeforeSceneLoad();  // a second run of the hook subscribes nothing more
    // The manager was never created in this test. The subscription made by the hook alone passes
    // the token on, without asking for consent.
    FirebaseInitializer::OnFIRTokenReceived("PushMessaging", "tok-1");
    EXPECT_EQ(service->Calls(), (std::vector<std::string>{"token tok-1"}));
    // Reset also removes the subscription, so the second token must not add a call.
    AppsFlyerManager::Reset();
    FirebaseInitializer::OnFIRTokenReceived("PushMessaging", "tok-2");
    EXPECT_EQ(service->Calls().size(), 1u) << "unsubscribed";
}

TEST_F(AttributionTest, ConversionDataSetsTheCampaignFromTextMembersOnly) {
    struct Case {
        const char* data;
        const char* campaign;  // "none": unchanged, no property
    };
    // A text campaign wins over the status. Without one, Organic gives organic in lower case, and
    // any other status changes nothing. A missing or non-text status, a numeric campaign, an array
    // and broken JSON leave the name alone, while other members of any type are ignored.
    const Case cases[] = {
        {R"({"af_status":"Organic","is_first_launch":true})", "organic"},
        {R"({"af_status":"organic","campaign":"spring"})", "spring"},
        {R"({"af_status":"Non-organic","is_first_launch":false,"cost":1.5,"campaign":"summer"})", "summer"},
        {R"({"af_status":"Non-organic"})", "none"},
        {R"({"af_status":"Non-organic","campaign":7})", "none"},
        {R"({"campaign":"x"})", "none"},
        {R"({"af_status":true})", "none"},
        {R"(["af_status","Organic"])", "none"},
        {"not json", "none"},
    };
    Larkspire::Diagnostics::Debugger::EnableLocalLog(true);
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A known starting value makes an unchanged campaign visible, whatever the case before has
        // set.
        AppsFlyerManager::CampaignName("none");
        analytics->Clear();
        Report("didReceiveConversionData", c.data);
        // One frame more than Report already ran, as the property is set later than the campaign
        // name.
        Frames();
        EXPECT_EQ(AppsFlyerManager::CampaignName(), c.campaign);
        EXPECT_EQ(Campaigns(), std::string(c.campaign) == "none" ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{c.campaign});
    }
    EXPECT_TRUE(Log().ContainsSubstring("didReceiveConversionData Exception: "));
    EXPECT_TRUE(Log().ContainsSubstring("AppsFlyerTrackerCallbacks::didReceiveConversionData: not json"));
}

TEST_F(AttributionTest, CampaignPropertyGoesStraightToAnalyticsInTheFrameAfterTheCheckEnds) {
    Create();
    // Holds the property back: the report is handled, but its property has to wait for the check
    // to end.
    FirebaseInitializer::SetFinishedCheckFirebase(false);
    Report("didReceiveConversionData", R"({"af_status":"Organic"})");
    Frames(3);
    EXPECT_TRUE(Campaigns().empty());
    FirebaseInitializer::SetFinishedCheckFirebase(true);
    Frames();
    EXPECT_EQ(Campaigns(), (std::vector<std::string>{"organic"}));
    // The gateway must still be reserving, otherwise the loop below would find no c for the wrong
    // reason.
    ASSERT_FALSE(FirebaseAnalyticsHelper::IsDoneReserve());
    for (const auto& p : FirebaseAnalyticsHelper::ReservedUserProperties())
        EXPECT_NE(p.key, "c") << "not through the gateway, which is still reserving";
    Frames(3);
    EXPECT_EQ(Campaigns().size(), 1u) << "once per report";

    // A failed check: the campaign is kept, the property never set.
    analytics->Clear();
    // The check counts as finished but failed. The campaign name does not depend on it and is
    // still set, while the property does and is left out.
    FirebaseInitializer::SetCheckAndFixedFirebase(false);
    Report("didReceiveConversionData", R"({"af_status":"x","campaign":"late"})");
    Frames(3);
    EXPECT_EQ(AppsFlyerManager::CampaignName(), "late");
    EXPECT_TRUE(Campaigns().empty());
}

TEST_F(AttributionTest, OtherCallbacksLogKeepTheLinkAndPrint) {
    Create();
    engine::GameObject* object = Engine().Find(AppsFlyerManager::kCallbackObject);
    ASSERT_NE(object, nullptr);
    auto* callbacks = object->GetComponent<AppsFlyerTrackerCallbacks>();
    auto view = engine::GameObject::Create("CallbackText");
    // printCallback writes into this text, one line for each call, and keeps the lines already
    // there.
    callbacks->callbacks = engine::Ref<engine::Text>(view->AddComponent<engine::Text>());
    Report("onAppOpenAttribution", "{\"link\":\"a\"}");
    Report("onAppOpenAttributionFailure", "gone");
    Report("didReceiveConversionDataWithError", "ignored");
    Report("onInviteLinkGenerated", "https://invite/1");
    Report("printCallback", "one");
    Report("printCallback", "two");
    EXPECT_TRUE(Log().Contains("onAppOpenAttribution : {\"link\":\"a\"}"));
    EXPECT_TRUE(Log().Contains("onAppOpenAttributionFailure : gone"));
    // The logged name is spelled differently from the reported operation, so the two strings can't
    // be shared.
    EXPECT_TRUE(Log().Contains("AppsFlyerTrackerCallbacks::didRecieveConversionDataWithError"));
    EXPECT_EQ(AppsFlyerTrackerCallbacks::inviteLink, "https://invite/1");
    EXPECT_EQ(callbacks->callbacks.get_if()->text, "one\ntwo\n");
    EXPECT_TRUE(Log().Contains("AppsFlyerTrackerCallbacks on Start"));
    // The fixture's destructor knows nothing of this object, so the test removes it itself.
    engine::GameObject::DestroyImmediate(view.get());
}

TEST(AttributionConstants, EachIsAfAndItsNameLowerCasedButTheTwelve) {
    // The names in this table do not follow the general rule. By that rule LATITUDE would be
    // af_latitude, but its value is af_lat, and the last six carry no af_ prefix at all.
    const std::map<std::string_view, std::string_view> exceptions{
        {"ADD_TO_WISH_LIST", "af_add_to_wishlist"},
        {"SPENT_CREDIT", "af_spent_credits"},
        {"REGSITRATION_METHOD", "af_registration_method"},
        {"PAYMENT_INFO_AVAILIBLE", "af_payment_info_available"},
        {"LATITUDE", "af_lat"},
        {"LONGTITUDE", "af_long"},
        {"IMPRESSION", "impression"},
        {"TYPE", "ad_type"},
        {"NETWORK", "ad_network"},
        {"ZONE", "ad_zone"},
        {"STATUS", "ad_status"},
        {"DELAY", "ad_delay"}};
    const auto& all = AFInAppEvents::All();
    // The size and the two end entries fix the table's extent. Adding or removing a constant means
    // changing the count here.
    ASSERT_EQ(all.size(), 71u);
    EXPECT_EQ(all.front().name, "LEVEL_ACHIEVED");
    EXPECT_EQ(all.back().name, "DELAY");
    int excepted = 0;
    for (const auto& entry : all) {
        SCOPED_TRACE(std::string(entry.name));
        std::string lower(entry.name);
        // The lambda takes an unsigned char because tolower is undefined for negative values other
        // than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        auto it = exceptions.find(entry.name);
        excepted += it != exceptions.end();
        EXPECT_EQ(entry.value, it != exceptions.end() ? std::string(it->second) : "af_" + lower);
    }
    // Catches an exception whose name has left the table, which the loop alone would never notice.
    EXPECT_EQ(excepted, 12);
    EXPECT_STREQ(AFCustomEvents::LEVEL1_PLAYED, "af_level1_played");
    EXPECT_STREQ(AFCustomEvents::LEVEL25_CLEARED, "af_level25_cleared");
}

TEST(AttributionInvite, WithoutTheResourceTheRecordStays) {
    AppsFlyerInviteInfo info;
    info.name = "kept";
    EXPECT_FALSE(AppsFlyerInviteInfo::HaveMetaFile());
    // With no meta file to read, loading must leave the fields as they are and not clear them.
    info.LoadFromFile();
    EXPECT_EQ(info.name, "kept");
}

}  // namespace
