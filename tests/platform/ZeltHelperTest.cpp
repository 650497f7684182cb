/*
 * Sends game events through the ZeltHelper and ZeltLight facades and checks that the analytics
 * gateway, the debug log and the event log file agree on them. The fixture starts the platform,
 * runs the component's first frames and then clears the analytics record, so a test sees its own
 * events. Stage events carry state from start to end: the start remembers a name, frames add up
 * its seconds, and the end reports both. A pause puts the running time into the preferences, from
 * where the next start can report a stage that never ended.
 */
#include "platform/ZeltHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "metagame/TillboxContext.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/PlatformFixture.h"
#include "platform/Profile.h"
#include "platform/ZeltLight.h"

namespace {

using engine::LogType;
using nlohmann::json;

class ZeltHelperTest : public platform_test::PlatformTest {
  protected:
    ZeltHelperTest() {
        Engine().SetFixedStep(0.25);  // exact in binary, so stage seconds print as they are
        Larkspire::Platform::Init();
        // The holder's store context would prepare the store and log its own events.
        if (TillboxContext* store = TillboxContext::Instance()) store->prepareStoreOnStart = false;
        Frames();  // the component's Start
        Larkspire::Diagnostics::Debugger::EnableLocalLog(true);
        analyticsService->Clear();
    }
};

TEST_F(ZeltHelperTest, EventsReachTheGatewayTheDebugLineAndTheFile) {
    // Values reach both sinks as text, even when given as numbers: the 3 of the first case is "3"
    // in each.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> analytics;  // what the gateway got
        std::vector<json> values;            // eventlog.log "values" of each line
    };
    const std::vector<Case> cases = {
        {"values as given",
         [] {
             ZeltHelper::logEvent("Buy", {"coin", 3});
         },
         {"[\"Buy\",[\"coin\",\"3\"]]"},
         {json::array({"coin", "3"})}},
        {"a cleared stage",
         [this] {
             // The values are result, seconds, stage, stars and the last argument. Six frames of
             // 0.25 s make the "1.5".
             ZeltHelper::startStageEvent("12");
             Frames(6);
             ZeltHelper::endStageEvent(true, 3, 0.5f);
         },
         {"[\"clearinfo\",[\"1\",\"1.5\",\"12\",\"3\",\"0.5\"]]"},
         {json::array({"1", "1.5", "12", "3", "0.5"})}},
        {"a failed stage has no stars",
         [this] {
             // Four frames make 1 s. The 3 stars passed in are replaced by -1 because the stage
             // failed.
             ZeltHelper::startStageEvent("12");
             Frames(4);
             ZeltHelper::endStageEvent(false, 3, 0.5f);
         },
         {"[\"clearinfo\",[\"0\",\"1\",\"12\",\"-1\",\"0.5\"]]"},
         {json::array({"0", "1", "12", "-1", "0.5"})}},
        {"an end without a start", [] { ZeltHelper::endStageEvent(true, 3, 0); }, {}, {}},
        {"item movements carry the last stage",
         [] {
             // Neither item call takes a stage; the fourth value, "7", is read from the profile.
             Larkspire::Profile::LastStageName("7");
             ZeltHelper::logItemBuy("coin", 3, 10, "shop", 0.5f);
             ZeltHelper::logItemUse("heart", 1, 4, "play", 0);
         },
         {"[\"Tillbox_Buy\",[\"coin\",\"3\",\"10\",\"7\",\"shop\",\"0.5\"]]",
          "[\"Tillbox_Use\",[\"heart\",\"1\",\"4\",\"7\",\"play\",\"0\"]]"},
         {json::array({"coin", "3", "10", "7", "shop", "0.5"}),
          json::array({"heart", "1", "4", "7", "play", "0"})}},
        {"the light logger",
         [] { ZeltLight::logEvent("devicetoken", {"t"}); },
         {"[\"devicetoken\",[\"t\"]]"},
         {json::array({"t"})}},
    };
    for (const Case& c : cases) {
        analyticsService->Clear();
        // The file is removed along with the recorded events, so the line count below belongs to
        // this case alone.
        std::filesystem::remove(engine::DataFolder::Path() / EventLogFile::kFileName);
        c.act();
        EXPECT_EQ(AnalyticsEvents(), c.analytics) << c.name;
        const auto lines = EventLog();
        // Stops here on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(lines.size(), c.values.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["values"], c.values[i]) << c.name;
    }
    // The log is not cleared between cases, so lines from different cases can be looked up after
    // the loop.
    EXPECT_TRUE(Log().Contains(LogType::Log, "ZeltHelperInstance.LogEvent:Buy v1:coin v2:3"));
    EXPECT_TRUE(Log().Contains(LogType::Log, "ZeltLight.logEvent:devicetoken v1:t"));
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_First,_call_startStageEvent"));
    // The file is removed before each case, so it now holds the last case's line; this check needs
    // the light logger to stay last.
    EXPECT_EQ(EventLog("devicetoken").at(0)["logger"], "ZeltLight");
}

TEST_F(ZeltHelperTest, TheQueryEscapesBlanksAndReservedCharacters) {
    ZeltHelper::logEvent("Use Item", {"a b&c=d", ""});
    const auto line = EventLog("Use Item").at(0);
    EXPECT_EQ(line["kind"], "event");
    EXPECT_EQ(line["logger"], "ZeltHelper");
    // Name and values are escaped in the query: a blank becomes "+", "&" becomes %26 and "="
    // becomes %3d. An empty value keeps its place as "v2=", and "values" stays unescaped.
    EXPECT_EQ(line["query"], "&e=Use+Item&v1=a+b%26c%3dd&v2=");
    EXPECT_EQ(line["values"], json::array({"a b&c=d", ""}));
    EXPECT_TRUE(line.contains("time"));
}

// The second start logs an assertion with both names, "3:4", and then goes on with the newer
// stage. The end reports stage 4 and clears the running name.
TEST_F(ZeltHelperTest, ASecondStartReplacesTheRunningStage) {
    ZeltHelper::startStageEvent("3");
    ZeltHelper::startStageEvent("4");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_stageEvent_can_only_one_at_a_time!_:_3:4"));
    EXPECT_EQ(ZeltHelper::StageName(), "4");
    EXPECT_EQ(engine::Preferences::GetString("FirebaseAnalytics.LastStage"), "4");
    ZeltHelper::endStageEvent(true, 1, 0);
    EXPECT_EQ(EventLog("clearinfo").at(0)["values"][2], "4");
    EXPECT_EQ(ZeltHelper::StageName(), "");
}

TEST_F(ZeltHelperTest, AStageKilledInTheBackgroundIsReportedAtTheNextStart) {
    ZeltHelper::startStageEvent("12");
    // 160 frames of 0.25 s make 40 s of play, which the pause writes to the preferences.
    Frames(40 * 4);
    Engine().SendApplicationPause(true);
    EXPECT_NEAR(engine::Preferences::GetFloat("Zelt.cielp"), 40.f, 0.01f);
    // Killed in the background: no quit; the pause already flushed the store.
    Reopen();
    Larkspire::Platform::Init();
    Frames();
    // Drops what the restart itself sent, so that the front event is the first one the new stage
    // causes.
    analyticsService->Clear();
    ZeltHelper::startStageEvent("13");
    ASSERT_FALSE(AnalyticsEvents().empty());
    // The start of stage 13 first reports the lost stage 12: result -1, 40 s, stars -1 and no
    // fifth value. The stored time is then deleted, so the same stage is not reported twice.
    EXPECT_EQ(AnalyticsEvents().front(), "[\"clearinfo\",[\"-1\",\"40\",\"12\",\"-1\"]]");
    EXPECT_FALSE(engine::Preferences::HasKey("Zelt.cielp"));
    EXPECT_EQ(ZeltHelper::StageName(), "13");
}

TEST_F(ZeltHelperTest, EachPauseCountsASession) {
    Engine().SendApplicationPause(true);
    Engine().SendApplicationPause(false);
    // Two pauses, each counted by two components, make 4; the resume between them adds nothing.
    // The file gets one "session" line for each pause.
    Engine().SendApplicationPause(true);
    // The event log and the analytics gateway on the same holder each count a pause.
    EXPECT_EQ(Larkspire::Profile::AccumSessionCount(), 4);
    EXPECT_EQ(Larkspire::Profile::DailySessionCount(), 4);
    EXPECT_EQ(EventLog("session").size(), 2u);
}

// With the factories gone, a call logs an assertion and returns without throwing, and the event
// reaches neither the gateway nor the file.
TEST_F(ZeltHelperTest, WithoutFactoriesTheFacadesAssertAndDropTheEvent) {
    ZeltHelper::Reset();
    ZeltLight::Reset();
    ZeltHelper::logEvent("lost");
    ZeltLight::logEvent("lost");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_ZeltLight's_CreateInstance_event_is_null"));
    EXPECT_TRUE(AnalyticsEvents().empty());
    EXPECT_TRUE(EventLog("lost").empty());
}

}  // namespace
