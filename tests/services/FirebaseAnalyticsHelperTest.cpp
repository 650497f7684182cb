// The analytics gateway against the recording analytics service: the consent gate, names and
// positional parameters, the start-up step with a check answered from a worker thread, push
// tokens, the session event at a pause, stage events, consent properties and quit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/push/PushMessaging.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/FirebaseInitializer.h"
#include "support/Services.h"

namespace {

using Call = sdk::RecordingAnalytics::Call;
using sdk::AnalyticsParameters;
using Larkspire::Platform;
using Larkspire::Profile;

// Starts each test with a back end marked usable, recording services installed and no gateway
// component. Tests about single calls can log at once; those about start-up reset the initializer
// and run the real check.
class FirebaseAnalyticsHelperTest : public support::ServicesTest {
  protected:
    FirebaseAnalyticsHelperTest() {
        FirebaseAnalyticsHelper::Reset();
        FirebaseInitializer::Reset();
        FirebaseInitializer::SetCheckAndFixedFirebase(true);  // usable unless a test runs the check
        FirebaseInitializer::SetFinishedCheckFirebase(true);
        sdk::Analytics::Install(analytics);
        sdk::PushMessaging::Install(push);
        FirebaseAnalyticsHelper::Subscribe();
    }
    ~FirebaseAnalyticsHelperTest() override {
        // Yields null when a test made no gateway. The component goes first, while the services
        // and statics it works with are still in place.
        if (engine::GameObject* g = gateway.get_if()) engine::GameObject::DestroyImmediate(g);
        FirebaseAnalyticsHelper::Reset();
        FirebaseInitializer::Reset();
        FirebaseInitializer::SetFinishedCheckFirebase(true);
        FirebaseInitializer::SetCheckAndFixedFirebase(true);
        // Takes the recorders out again so that later tests in the same program do not write to
        // them.
        sdk::Analytics::Install(nullptr);
        sdk::PushMessaging::Install(nullptr);
    }

    FirebaseAnalyticsHelper* MakeGateway() {
        // The reference is kept so that tests can reach the component later and the destructor can
        // remove it.
        auto object = engine::GameObject::Create("FirebaseAnalyticsHelper");
        gateway = object;
        return object->AddComponent<FirebaseAnalyticsHelper>();
    }

    // Steps frames until the back end's check has finished (the answer comes from a thread).
    void FramesUntilChecked(int limit = 20) {
        // Each round waits up to 200 ms of real time for the worker thread to queue something,
        // then steps one frame to run it. With the default limit that is about 4 seconds at most.
        for (int i = 0; i < limit && !FirebaseInitializer::FinishedCheckFirebase(); ++i) {
            engine::MainThreadQueue::WaitPending(std::chrono::milliseconds(200));
            Frames(1);
        }
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(FirebaseInitializer::FinishedCheckFirebase());
    }

    // Runs the whole start-up: the component, the check answered "available" at once.
    void StartUp() {
        // The reset takes back the flags set by the constructor, otherwise the check would look
        // finished before it began. The extra frame after the check lets the start-up step send
        // the user and the versions, and Clear then removes these calls so that a test sees only
        // its own.
        FirebaseInitializer::Reset();
        FirebaseInitializer::Init();
        MakeGateway();
        FramesUntilChecked();
        Frames(1);
        analytics->Clear();
    }

    // Returns a copy holding only the calls of kind "event"; the check, user id and user property
    // calls are left out.
    std::vector<Call> Events() const { return analytics->Calls("event"); }

    std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
    std::shared_ptr<sdk::RecordingPushMessaging> push = std::make_shared<sdk::RecordingPushMessaging>();
    engine::Ref<engine::GameObject> gateway;
};

// Terms matter only in a consent country: DE without them drops the event and the property, DE
// with them and KR without them let both through.
TEST_F(FirebaseAnalyticsHelperTest, ConsentCountryWithoutTermsDropsAndKeepsNothing) {
    struct Case {
        const char* country;
        bool terms;
        bool passes;
    };
    for (const Case c : {Case{"DE", false, false}, Case{"DE", true, true}, Case{"KR", false, true}}) {
        SCOPED_TRACE(std::string(c.country) + (c.terms ? " agreed" : " not agreed"));
        FirebaseAnalyticsHelper::Reset();
        analytics->Clear();
        SetCountry(c.country);
        Platform::IsTOSAgreed(c.terms);
        FirebaseAnalyticsHelper::Reset();  // the consent property of the line above
        analytics->Clear();                 // and its event-log event
        FirebaseAnalyticsHelper::logEvent("gate", {1});
        FirebaseAnalyticsHelper::SetUserProperty("k", "v");
        EXPECT_EQ(Events().size(), c.passes ? 1u : 0u);
        // The start-up step has not run here, so a property that passes the gate is held in
        // reserve and not sent; one that is stopped is not even reserved.
        EXPECT_EQ(FirebaseAnalyticsHelper::ReservedUserProperties().size(), c.passes ? 1u : 0u);
    }
}

// Values are numbered from v1 by position. An empty value still takes its place as an empty text,
// so the 3 after it stays v3 and does not move up to v2.
TEST_F(FirebaseAnalyticsHelperTest, NamesLoseTheirDotsAndValuesArePositionalTexts) {
    FirebaseAnalyticsHelper::logEvent("Tillbox.Use", {"x", engine::Value(), 3});
    FirebaseAnalyticsHelper::logEvent("a.b.c");
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].name, "Tillbox_Use");
    EXPECT_EQ(Events()[0].params, (AnalyticsParameters{{"v1", "x"}, {"v2", ""}, {"v3", "3"}}));
    EXPECT_EQ(Events()[1].name, "a_b_c");
    EXPECT_TRUE(Events()[1].params.empty());
}

// The last stage name is put in as the fourth value, between the caller's third and fourth
// arguments. A purchase of 30 coins in the shop at 0.5 thus gives coin, 30, 530, the stage, shop,
// 0.5.
TEST_F(FirebaseAnalyticsHelperTest, ItemEventsCarryTheLastStageBeforeWhereAndPrice) {
    Profile::LastStageName("000_NORMAL/001_x/7@me");
    FirebaseAnalyticsHelper::logItemUse("hammer", 1, 4, "play", 46.2f);
    FirebaseAnalyticsHelper::logItemBuy("coin", 30, 530, "shop", 0.5f);
    FirebaseAnalyticsHelper::logItemEarn("heart", 5, 5, "wheel", 0);
    std::vector<std::string> names;
    for (const Call& event : Events()) {
        names.push_back(event.name);
        ASSERT_EQ(event.params.size(), 6u) << event.name;
        EXPECT_EQ(event.params[3], (std::pair<std::string, std::string>{"v4", "000_NORMAL/001_x/7@me"}));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Tillbox_Use", "Tillbox_Buy", "Tillbox_Earn"}));
    EXPECT_EQ(Events()[1].params, (AnalyticsParameters{{"v1", "coin"}, {"v2", "30"}, {"v3", "530"},
                                                       {"v4", "000_NORMAL/001_x/7@me"}, {"v5", "shop"}, {"v6", "0.5"}}));
}

// Unlike user properties, events are not held back for later: before the check has ended, and
// after it has failed, they are lost and only an error with their name remains.
TEST_F(FirebaseAnalyticsHelperTest, EventsBeforeTheCheckEndsOrAfterItFailedAreDroppedWithAnError) {
    struct Case {
        bool finished, usable;
    };
    for (const Case c : {Case{false, false}, Case{true, false}}) {
        // Both cases log the same text, so the first one's line must go before the second is
        // judged.
        Log().Clear();
        FirebaseInitializer::SetCheckAndFixedFirebase(c.usable);
        FirebaseInitializer::SetFinishedCheckFirebase(c.finished);
        FirebaseAnalyticsHelper::logEvent("early", {1});
        EXPECT_TRUE(Events().empty());
        EXPECT_TRUE(Log().ContainsSubstring("the analytics back end cannot be used, early"));
    }
}

// Compares the complete call list, so the order counts: the check, the user id, the device and
// version properties, then the reserved ones in the order they were set.
TEST_F(FirebaseAnalyticsHelperTest, StartUpNamesTheUserThenSendsVersionsThenTheReservedInCallOrder) {
    Profile::InstallVersion("0.9");
    // Despite its name the text goes behind the version: 0.9 becomes 0.9.B.
    FirebaseAnalyticsHelper::Prefix(".B");
    FirebaseAnalyticsHelper::SetUserProperty("first", "1");
    FirebaseAnalyticsHelper::SetUserProperty("second", "2");
    analytics->ScriptCheck(sdk::Analytics::kAvailable, 3);
    FirebaseInitializer::Reset();
    // The gateway is made before the check starts, the reverse of StartUp, so the start-up step
    // has to cope with waiting for a check that has not begun.
    MakeGateway();
    FirebaseInitializer::Init();
    Frames(3);
    EXPECT_FALSE(FirebaseInitializer::FinishedCheckFirebase()) << "the check answers after three frames";
    EXPECT_TRUE(analytics->Calls("user_property").empty());
    FramesUntilChecked();
    Frames(1);
    const std::string version = Larkspire::NativeInterface::GetBundleVersion();
    EXPECT_EQ(analytics->Calls(),
              (std::vector<Call>{{"check", "", "", {}},
                                 {"user_id", Profile::ADID(), "", {}},
                                 {"user_property", "vid", Profile::VID(), {}},
                                 {"user_property", "iv", "0.9.B", {}},
                                 {"user_property", "v", version + ".B", {}},
                                 {"user_property", "first", "1", {}},
                                 {"user_property", "second", "2", {}}}));
    EXPECT_TRUE(FirebaseAnalyticsHelper::IsDoneReserve());
    EXPECT_TRUE(FirebaseAnalyticsHelper::ReservedUserProperties().empty());
    // Once the reserve has been sent, a property goes straight to the service.
    FirebaseAnalyticsHelper::SetUserProperty("later", "3");
    EXPECT_EQ(analytics->Calls("user_property").back(), (Call{"user_property", "later", "3", {}}));
}

// The start-up step can end without sending anything, either because the gate is closed or because
// the check failed. It is not tried again when the terms are accepted later, so properties set
// from then on stay in reserve and neither they nor the user id are sent.
TEST_F(FirebaseAnalyticsHelperTest, StartUpEndedEarlyKeepsReservingForTheRun) {
    struct Case {
        const char* name;
        const char* country;
        const char* result;
    };
    for (const Case c : {Case{"gate", "DE", sdk::Analytics::kAvailable}, Case{"failed check", "KR", "unavailable"}}) {
        SCOPED_TRACE(c.name);
        FirebaseAnalyticsHelper::Reset();
        FirebaseInitializer::Reset();
        // Removes the gateway of the previous case, so that only one start-up step runs.
        if (engine::GameObject* g = gateway.get_if()) engine::GameObject::DestroyImmediate(g);
        analytics->Clear();
        SetCountry(c.country);
        analytics->ScriptCheck(c.result);
        FirebaseInitializer::Init();
        MakeGateway();
        // A failed check counts as finished too, so this wait ends in both cases.
        FramesUntilChecked();
        Frames(2);
        Platform::IsTOSAgreed(true);  // opens the gate afterwards: the step has ended
        FirebaseAnalyticsHelper::SetUserProperty("k", "v");
        EXPECT_FALSE(FirebaseAnalyticsHelper::IsDoneReserve());
        EXPECT_TRUE(analytics->Calls("user_property").empty());
        EXPECT_TRUE(analytics->Calls("user_id").empty());
        // Looks at the last entry only, as accepting the terms just above may have reserved a
        // property of its own.
        EXPECT_EQ(FirebaseAnalyticsHelper::ReservedUserProperties().back(),
                  (FirebaseAnalyticsHelper::UserProperty{"k", "v"}));
        // The terms are global; left accepted, they would carry over into the next case.
        Platform::IsTOSAgreed(false);
    }
}

// In a consent country collection is switched on or off explicitly to match the terms; elsewhere
// no such call is made. Refused terms do not make the check fail: the back end still counts as
// usable.
TEST_F(FirebaseAnalyticsHelperTest, CollectionInAConsentCountryFollowsTheTerms) {
    struct Case {
        const char* country;
        bool terms;
        std::vector<Call> collection;
    };
    const std::vector<Case> cases = {{"DE", true, {{"collection", "true", "", {}}}},
                                     {"DE", false, {{"collection", "false", "", {}}}},
                                     {"KR", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.terms ? " agreed" : " not agreed"));
        FirebaseInitializer::Reset();
        analytics->Clear();
        SetCountry(c.country);
        Platform::IsTOSAgreed(c.terms);
        FirebaseInitializer::Init();
        FramesUntilChecked();
        EXPECT_TRUE(FirebaseInitializer::CheckAndFixedFirebase());
        EXPECT_EQ(analytics->Calls("collection"), c.collection);
    }
}

// The event carries the token in pieces, while subscribers and the stored value get it whole. A
// token of 152 is cut into 64, 64 and 24. One of 128 fills two pieces exactly and is followed by
// an empty third.
TEST_F(FirebaseAnalyticsHelperTest, PushTokensAreCutInPiecesOf64AndReachBothSubscribers) {
    StartUp();
    std::vector<std::string> first, second;
    auto a = FirebaseInitializer::OnTokenReceived().Subscribe(
        [&](const std::string&, const std::string& token) { first.push_back(token); });
    auto b = FirebaseInitializer::OnTokenReceived().Subscribe(
        [&](const std::string&, const std::string& token) { second.push_back(token); });
    struct Case {
        size_t length;
        std::vector<size_t> pieces;
    };
    for (const Case& c : {Case{152, {64, 64, 24}}, Case{128, {64, 64, 0}}}) {
        analytics->Clear();
        const std::string token(c.length, 't');
        push->SendToken(token);
        // The token passes through the main-thread queue, so the event exists only after a frame
        // has run.
        engine::MainThreadQueue::WaitPending(std::chrono::milliseconds(500));
        Frames(1);
        ASSERT_EQ(Events().size(), 1u);
        EXPECT_EQ(Events()[0].name, "devicetoken");
        std::vector<size_t> lengths;
        // Events() returns a temporary vector, so the parameters are copied; a reference into it
        // would dangle in the loop below.
        const AnalyticsParameters pieces = Events()[0].params;
        for (const auto& [key, value] : pieces) lengths.push_back(value.size());
        EXPECT_EQ(lengths, c.pieces);
        EXPECT_EQ(first.back(), token);
        EXPECT_EQ(second.back(), token);
        EXPECT_EQ(FirebaseInitializer::FirebaseDeviceToken(), token);
    }
}

// A pause logs the session and adds the time since the last count to the stored total. With 100 s
// stored and a stretch of s, the total must be 100 + s; counting the stretch twice would give 100
// + 2s. The session count goes from 4 to 5.
TEST_F(FirebaseAnalyticsHelperTest, PauseLogsTheSessionAndCountsTheStretchOnce) {
    StartUp();
    // Sets the stored total and the one in memory to the same round value, so that whatever
    // exceeds 100 after the frames is the current stretch.
    engine::Preferences::SetFloat("AccumSessionTime", 100.f);
    Profile::AccumSessionTime(100.f);
    Profile::AccumSessionCount(4);
    Frames(30);
    // Read before the pause, because the pause itself raises the daily count and the event must
    // report the time as it stood until then.
    const int dailyCount = Profile::DailySessionCount();
    const float daily = Profile::DailySessionTime();
    const float stretch = Profile::AccumSessionTime() - 100.f;
    ASSERT_GT(stretch, 0.f);
    gateway->GetComponent<FirebaseAnalyticsHelper>()->OnApplicationPause(true);
    ASSERT_EQ(Events().size(), 1u);
    const Call session = Events()[0];
    EXPECT_EQ(session.name, "session");
    ASSERT_EQ(session.params.size(), 4u);
    EXPECT_EQ(session.params[0].first, "v1");
    EXPECT_EQ(session.params[1], (std::pair<std::string, std::string>{"v2", engine::FormatFloat(daily)}));
    EXPECT_EQ(session.params[3].first, "v4");
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("AccumSessionTime"), 100.f + stretch);
    EXPECT_EQ(Profile::AccumSessionCount(), 5);
    EXPECT_EQ(Profile::DailySessionCount(), dailyCount + 1);
}

// A pause during a stage saves the seconds played in the preferences. If no end follows, the next
// start first reports that stage with -1 for both result and stars, and removes the saved key so
// that it is reported only once.
TEST_F(FirebaseAnalyticsHelperTest, AStagePausedAndNeverEndedIsReportedByTheNextStart) {
    StartUp();
    FirebaseAnalyticsHelper::startStageEvent("001_x/7");
    Frames(20);
    gateway->GetComponent<FirebaseAnalyticsHelper>()->OnApplicationPause(true);
    ASSERT_TRUE(engine::Preferences::HasKey(FirebaseAnalyticsHelper::kInterruptedStageKey));
    const float seconds = engine::Preferences::GetFloat(FirebaseAnalyticsHelper::kInterruptedStageKey);
    EXPECT_GT(seconds, 0.f);
    // The app is killed in the background: a new run starts the next stage.
    FirebaseAnalyticsHelper::Reset();
    analytics->Clear();
    FirebaseAnalyticsHelper::startStageEvent("001_x/8");
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].name, "clearinfo");
    EXPECT_EQ(Events()[0].params, (AnalyticsParameters{{"v1", "-1"},
                                                        {"v2", engine::FormatFloat(seconds)},
                                                        {"v3", "001_x/7"},
                                                        {"v4", "-1"}}));
    EXPECT_FALSE(engine::Preferences::HasKey(FirebaseAnalyticsHelper::kInterruptedStageKey));
    EXPECT_EQ(FirebaseAnalyticsHelper::StageName(), "001_x/8");
}

// Ending without a start logs the assertion and sends nothing. A failed stage reports code 0 and
// -1 stars whatever number was passed, here 3; a cleared one reports code 1 and the real number.
TEST_F(FirebaseAnalyticsHelperTest, EndStageReportsTheResultAndWithoutAStageOnlyAsserts) {
    FirebaseAnalyticsHelper::endStageEvent(true, 3);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Log().ContainsSubstring("First,_call_startStageEvent"));

    struct Case {
        bool state;
        int stars;
        const char* code;
        const char* starText;
    };
    for (const Case c : {Case{false, 3, "0", "-1"}, Case{true, 2, "1", "2"}}) {
        analytics->Clear();
        FirebaseAnalyticsHelper::startStageEvent("s");
        // Without some frames the stage would have lasted no time, and the check for more than 0
        // seconds would fail.
        Frames(10);
        FirebaseAnalyticsHelper::endStageEvent(c.state, c.stars);
        ASSERT_EQ(Events().size(), 1u);
        const AnalyticsParameters ps = Events()[0].params;
        ASSERT_EQ(ps.size(), 4u);
        EXPECT_EQ(ps[0].second, c.code);
        EXPECT_GT(std::stof(ps[1].second), 0.f);
        EXPECT_EQ(ps[2].second, "s");
        EXPECT_EQ(ps[3].second, c.starText);
        EXPECT_TRUE(FirebaseAnalyticsHelper::StageName().empty());
    }
}

// The flags are sent as "True" and "False" with a capital letter. StartUp has already emptied the
// reserve, so both changes reach the service at once and in order.
TEST_F(FirebaseAnalyticsHelperTest, ConsentChangesBecomeUserProperties) {
    StartUp();
    Platform::IsTOSAgreed(true);
    Platform::IsTargetingAdsAgreed(false);
    EXPECT_EQ(analytics->Calls("user_property"),
              (std::vector<Call>{{"user_property", "agreed_tos", "True", {}},
                                 {"user_property", "agreed_ad_targeting", "False", {}}}));
}

// The subscriber count is checked before the quit as well, since a 0 afterwards would prove
// nothing if the start-up had never subscribed.
TEST_F(FirebaseAnalyticsHelperTest, QuitUnsubscribesTokensAndReleasesTheService) {
    StartUp();
    ASSERT_EQ(push->TokenSubscribers(), 1);
    gateway->GetComponent<FirebaseAnalyticsHelper>()->OnApplicationQuit();
    EXPECT_EQ(push->TokenSubscribers(), 0);
    EXPECT_EQ(analytics->Calls("release").size(), 1u);
}

// The late sender waits a second, then a second at a time while the check has not finished (ten
// at most), and sends only to a usable back end; it neither gates nor renames.
TEST_F(FirebaseAnalyticsHelperTest, TheLateSenderWaitsForTheCheckAtMostTenSecondsMore) {
    Larkspire::Diagnostics::Debugger::EnableLocalLog(true);
    // Closes the gate on purpose: events that are sent below show that this sender does not ask
    // it.
    SetCountry("DE");
    Platform::IsTOSAgreed(false);  // the gate would drop it
    struct Case {
        const char* name;
        int finishedAfterFrames;  // -1: never
        bool usable;
        int sentBy;     // frames after the start by which it was sent; 0: never
        int notBefore;  // frames after the start before which it was not
        size_t waits;   // "waiting" lines
    };
    // Frames count 60 to the second. When the check ends at frame 210, the looks after 1, 2 and 3
    // s find it unfinished, which gives 3 waiting lines, and the one after 4 s sends, by frame
    // 241. A failed check is finished, so it causes no waiting. One that never ends gives 10 lines
    // and is dropped after about 11 s.
    const Case cases[] = {
        {"finished at once", 0, true, 61, 59, 0},
        {"finished after 3.5 s", 210, true, 4 * 60 + 1, 3 * 60 + 30, 3},
        {"failed", 0, false, 0, 0, 0},
        {"never finished", -1, false, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->Clear();
        Log().Clear();
        FirebaseInitializer::SetCheckAndFixedFirebase(c.usable);
        FirebaseInitializer::SetFinishedCheckFirebase(c.finishedAfterFrames == 0);
        Engine().Routines().Start(FirebaseAnalyticsHelper::CoLogEventToFirebase("late.one", {1, "x"}), nullptr);
        // 13 seconds cover the longest case, 1 + 10 s, with some to spare. Frames start at 1, so
        // the table's 0 and -1 match none of them.
        for (int frame = 1; frame <= 13 * 60; ++frame) {
            Frames(1);
            if (frame == c.finishedAfterFrames) FirebaseInitializer::SetFinishedCheckFirebase(true);
            if (frame == c.notBefore) {
                EXPECT_TRUE(Events().empty()) << "frame " << frame;
            }
            if (frame == c.sentBy) {
                ASSERT_EQ(Events().size(), 1u) << "frame " << frame;
            }
        }
        if (c.sentBy) {
            // The dot in the name is kept, whereas logEvent would have sent late_one.
            EXPECT_EQ(Events(), (std::vector<Call>{{"event", "late.one", "", {{"v1", "1"}, {"v2", "x"}}}}));
        } else {
            EXPECT_TRUE(Events().empty());
            EXPECT_TRUE(Log().ContainsSubstring("back end not usable, late.one"));
        }
        size_t waits = 0;
        for (const std::string& line : Log().Messages(engine::LogType::Log))
            if (line.find("waiting for the back end, late.one") != std::string::npos) ++waits;
        EXPECT_EQ(waits, c.waits);
    }
}

// The events are only registered at first and go out at the quit in the order they were
// registered, with dots replaced and values numbered as for any other event.
TEST_F(FirebaseAnalyticsHelperTest, QuitEventsAreLoggedLikeAnyEventWhenTheApplicationQuits) {
    StartUp();
    FirebaseAnalyticsHelper::logApplicationQuitEvent("app.quit", {"a", 2});
    FirebaseAnalyticsHelper::logApplicationQuitEvent("second");
    Frames(5);
    EXPECT_TRUE(Events().empty()) << "nothing before the quit";
    gateway->GetComponent<FirebaseAnalyticsHelper>()->OnApplicationQuit();
    EXPECT_EQ(Events(), (std::vector<Call>{{"event", "app_quit", "", {{"v1", "a"}, {"v2", "2"}}},
                                           {"event", "second", "", {}}}));

    // Through the gateway's gate: a consent country without the terms drops them.
    FirebaseAnalyticsHelper::Reset();
    analytics->Clear();
    SetCountry("DE");
    Platform::IsTOSAgreed(false);
    FirebaseAnalyticsHelper::logApplicationQuitEvent("app.quit");
    // Raises the quit list directly, without another call to the component's quit handler.
    FirebaseAnalyticsHelper::quitFunctions().Raise();
    EXPECT_TRUE(Events().empty());
}

}  // namespace

namespace {

// The check's result is written before the flag that it finished: a reader on another thread that
// sees the flag also sees the result (run under ThreadSanitizer as well).
TEST_F(FirebaseAnalyticsHelperTest, AReaderThatSeesTheCheckFinishedSeesItsResult) {
    FirebaseInitializer::Reset();
    analytics->ScriptCheck(sdk::Analytics::kAvailable, 1);
    // The reader stores what it saw here, and the test judges it only after the join.
    std::atomic<bool> finished{false}, usable{false};
    std::thread reader([&] {
        // The deadline keeps a check that never ends from leaving the reader spinning for ever;
        // the test then fails on finished.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!FirebaseInitializer::FinishedCheckFirebase() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // The flag is read before the result. In the other order the result could be read too
        // early and the flag just after both were written, which would say nothing about the order
        // of the writes.
        finished = FirebaseInitializer::FinishedCheckFirebase();
        usable = FirebaseInitializer::CheckAndFixedFirebase();
    });
    // The check begins after the reader has been started, and this thread has to step the frames
    // that complete it.
    FirebaseInitializer::Init();
    FramesUntilChecked();
    // Reached even when the wait above fails, as that failure leaves only the helper. Destroying a
    // thread that was not joined would end the whole program.
    reader.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(usable);
}

}  // namespace
