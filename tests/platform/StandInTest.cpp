/*
 * Pins the text StandIn writes for a call, both in the log and in its own record, and checks two
 * small facades beside it. Arguments print as a JSON array, and an answer, where one is given,
 * follows an arrow.
 */
#include "platform/StandIn.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "metagame/Tillbox.h"
#include "services/FirebaseEvent.h"
#include "support/Services.h"

namespace {

using engine::LogType;

class StandInTest : public support::ServicesTest {};

TEST_F(StandInTest, EachCallIsOneLogLineAndOneRecord) {
    StandIn::Call("Sample::Op", {-1, "a", 2.5f});
    EXPECT_TRUE(Log().Contains(LogType::Log, "stand-in: Sample::Op [-1,\"a\",2.5]"));
    EXPECT_EQ(StandIn::Call("Sample::Ask", {"x"}, 3), "Sample::Ask [\"x\"] -> 3");
    EXPECT_TRUE(Log().Contains(LogType::Log, "stand-in: Sample::Ask [\"x\"] -> 3"));
    const std::vector<std::string> expected = {"Sample::Op [-1,\"a\",2.5]", "Sample::Ask [\"x\"] -> 3"};
    EXPECT_EQ(StandIn::Calls(), expected);
    EXPECT_EQ(StandIn::CallsOf("Sample::Ask"), std::vector<std::string>{"Sample::Ask [\"x\"] -> 3"});
    StandIn::Clear();
    EXPECT_TRUE(StandIn::Calls().empty());
}

TEST_F(StandInTest, StoreHasNoPayer) {
    EXPECT_FALSE(Larkspire::Store::Tillbox::IsRich());
}

TEST_F(StandInTest, AnalyticsEventReachesOnlyListeners) {
    // Fired before anyone subscribes: it must do no harm, and the later subscriber must not
    // receive it.
    FirebaseEvent::FireOnLogEvent("nobody");
    std::vector<std::string> seen;
    auto sub = FirebaseEvent::OnLogEvent().Subscribe([&](const std::string& name) { seen.push_back(name); });
    FirebaseEvent::FireOnLogEvent("level_start");
    EXPECT_EQ(seen, std::vector<std::string>{"level_start"});
}

}  // namespace
