// The level events of the game-analytics service and the economy log's item values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"
#include "services/EconomyLog.h"
#include "services/GameAnalyticsEventHandler.h"
#include "support/Services.h"

namespace {

using Status = GameAnalyticsEventHandler::GAProgressionStatus;
using Item = EconomyLog::LOG_ITEM;

// Checks how the last stage name kept in the profile is shortened and carried into game-analytics
// events, and how the economy log turns an item and a quantity into a value. Recording services
// stand in for both analytics SDKs, so each test sets the profile, sends an event and compares the
// recorded text or parameters. The recorders are installed globally for the length of a test, and
// the table tests that send events clear them between cases.
class GameAnalyticsEventHandlerTest : public support::ServicesTest {
  protected:
    GameAnalyticsEventHandlerTest() {
        sdk::GameAnalyticsSdk::Install(service);
        sdk::Analytics::Install(analytics);
    }
    // Both installs are global, so they are undone here; otherwise the next test would still
    // report into this test's recorders.
    ~GameAnalyticsEventHandlerTest() override {
        sdk::GameAnalyticsSdk::Install(nullptr);
        sdk::Analytics::Install(nullptr);
    }

    // Both recorders are built by their member initialisers, which run before the constructor body
    // that installs them.
    std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
    std::shared_ptr<sdk::RecordingGameAnalytics> service = std::make_shared<sdk::RecordingGameAnalytics>();
};

// The short text joins the middle part and the number before the @, padded to three digits: 7
// gives 007, while 1234 keeps its four. Spaces are removed, and a name whose number can't be read
// falls back to "initial".
TEST_F(GameAnalyticsEventHandlerTest, ShortStageTexts) {
    struct Case {
        const char* stage;
        const char* expected;
    };
    for (const Case c : {Case{"000_NORMAL/002_y/7@anyone", "002_y:007"},
                         Case{"000_NORMAL/001_x/57@me", "001_x:057"},
                         Case{"000_NORMAL/001_x/1234@me", "001_x:1234"},
                         Case{"000_NORMAL/001_a b/3@me", "001_ab:003"},
                         Case{"initial", "initial"},
                         Case{"000_NORMAL/001_x/seven@me", "initial"}}) {
        Larkspire::Profile::LastStageName(c.stage);
        EXPECT_EQ(GameAnalyticsEventHandler::LastStageNameForGA(), c.expected) << c.stage;
    }
}

// The design event carries the status as a number: -1 for Start, 1 for Complete, 0 for Fail. The
// progression event needs the stage and number as separate fields, so "initial", which has
// neither, sends the design event alone.
TEST_F(GameAnalyticsEventHandlerTest, ClearInfoSendsADesignEventAndAProgressionEvent) {
    struct Case {
        const char* stage;
        Status status;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"000_NORMAL/002_y/7@x", Status::Start, {"design clearinfo:-1:002_y:007", "progression Start 002_y 007"}},
        {"000_NORMAL/002_y/7@x", Status::Complete,
         {"design clearinfo:1:002_y:007", "progression Complete 002_y 007"}},
        {"000_NORMAL/002_y/7@x", Status::Fail, {"design clearinfo:0:002_y:007", "progression Fail 002_y 007"}},
        {"initial", Status::Fail, {"design clearinfo:0:initial"}},
    };
    for (const Case& c : cases) {
        service->Clear();
        Larkspire::Profile::LastStageName(c.stage);
        GameAnalyticsEventHandler::SendClearInfoEvent(c.status);
        EXPECT_EQ(service->Events(), c.events) << c.stage;
    }
}

// Each call sends two events: a design event with the short stage text and the amount, then a
// resource event, Source for a gain and Sink for a use. Coin and HAMMER must arrive as coin and
// hammer in both.
TEST_F(GameAnalyticsEventHandlerTest, ResourceEventsLowerTheCurrency) {
    Larkspire::Profile::LastStageName("000_NORMAL/001_x/5@me");
    GameAnalyticsEventHandler::SendResourceGainEvent("Coin", 30, "reward", "stage");
    GameAnalyticsEventHandler::SendResourceUseEvent("HAMMER", 1, "booster", "hammer");
    EXPECT_EQ(service->Events(), (std::vector<std::string>{"design resource:gain:coin:001_x:005 30",
                                                           "resource Source coin 30 reward stage",
                                                           "design resource:use:hammer:001_x:005 1",
                                                           "resource Sink hammer 1 booster hammer"}));
}

// Matching ignores case and finds the word inside a longer name. Cross_Hammer_Pack also contains
// "hammer", so CROSS_HAMMER has to win over HAMMER. A name with no known word, the empty one
// included, gives NONE.
TEST_F(GameAnalyticsEventHandlerTest, GetItemTakesTheFirstMatchingWord) {
    struct Case {
        const char* name;
        Item item;
    };
    for (const Case c : {Case{"Cross_Hammer_Pack", Item::CROSS_HAMMER}, Case{"coin_and_hammer", Item::COIN},
                         Case{"HAMMER", Item::HAMMER}, Case{"rainbow_3", Item::RAINBOW},
                         Case{"heart", Item::NONE}, Case{"", Item::NONE}})
        EXPECT_EQ(EconomyLog::GetItem(c.name), c.item) << c.name;
}

TEST_F(GameAnalyticsEventHandlerTest, EconomyLogValuesTheItemOrCountsAnUnknownOneNegative) {
    struct Case {
        const char* item;
        int quantity;
        std::string value;
    };
    // A hammer is valued at 46.2 each, so two give 92.4; gem has no value, so its quantity 5 is
    // logged as -5. The expected text goes through the engine's own float formatting to match
    // digit for digit.
    for (const Case& c : {Case{"gem", 5, "-5"}, Case{"hammer", 2, engine::FormatFloat(46.2f * 2)}}) {
        analytics->Clear();
        EconomyLog::SendEconomyLog(EconomyLog::LOG_FROM::STAGE_CLEAR, EconomyLog::LOG_TYPE::SUPPLY, c.item, c.quantity);
        const auto events = analytics->Calls("event");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "Economy");
        EXPECT_EQ(events[0].params, (sdk::AnalyticsParameters{
                                        {"v1", "STAGE_CLEAR"}, {"v2", c.item}, {"v3", "0"}, {"v4", c.value}, {"v5", "-1"}}));
    }
}

}  // namespace
