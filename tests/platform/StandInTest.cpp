#include "platform/StandIn.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "metagame/Tillbox.h"
#include "services/GameAnalytics.h"
#include "services/FirebaseEvent.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "support/Services.h"

namespace {

using engine::LogType;

class StandInTest : public support::ServicesTest {};

TEST_F(StandInTest, EachCallIsOneLogLineAndOneRecord) {
    FirebaseAnalyticsHelper::logEvent("Clearinfo", {-1, "a", 2.5f});
    EXPECT_TRUE(Log().Contains(LogType::Log,
                               "stand-in: FirebaseAnalyticsHelper::logEvent [\"Clearinfo\",[-1,\"a\",2.5]]"));
    GameAnalytics::NewBusinessEvent("USD", 499, "starter", "starter", "iap");
    EXPECT_TRUE(Log().Contains(LogType::Log,
                               "stand-in: GameAnalytics::NewBusinessEvent [\"USD\",499,\"starter\",\"starter\",\"iap\"]"));
    const std::vector<std::string> expected = {
        "FirebaseAnalyticsHelper::logEvent [\"Clearinfo\",[-1,\"a\",2.5]]",
        "GameAnalytics::NewBusinessEvent [\"USD\",499,\"starter\",\"starter\",\"iap\"]"};
    EXPECT_EQ(StandIn::Calls(), expected);
    StandIn::Clear();
    EXPECT_TRUE(StandIn::Calls().empty());
}

TEST_F(StandInTest, StoreHasNoPayer) {
    EXPECT_FALSE(Larkspire::Store::Tillbox::IsRich());
}

TEST_F(StandInTest, AnalyticsEventReachesOnlyListeners) {
    FirebaseEvent::FireOnLogEvent("nobody");
    std::vector<std::string> seen;
    auto sub = FirebaseEvent::OnLogEvent().Subscribe([&](const std::string& name) { seen.push_back(name); });
    FirebaseEvent::FireOnLogEvent("level_start");
    EXPECT_EQ(seen, std::vector<std::string>{"level_start"});
}

}  // namespace
