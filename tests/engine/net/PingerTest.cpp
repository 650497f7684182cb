/*
 * Checks timing a round trip by ICMP echo and by an SNTP request, and the choice between the two.
 * Ping gives back an object to poll, so the tests step the engine until isDone is set; a time of
 * -1 then means failure. WaitAll runs before the engine goes out of scope.
 */
#include "engine/net/Pinger.h"

#include <gtest/gtest.h>

#include "support/NetTest.h"
#include "support/TestEngine.h"

namespace {

TEST(Pinger, IcmpEchoOfLoopbackAnswersWherePermittedAndFailsElsewhere) {
    floe_test::TestEngine env;
    engine::IcmpPinger icmp(2000);
    auto ping = icmp.Ping("127.0.0.1");
    ASSERT_TRUE(support::StepUntil(env.engine, [&] { return ping->isDone; }));
    // Permission depends on the machine running the test, so either outcome passes if it agrees
    // with Permitted.
    if (engine::IcmpPinger::Permitted())
        EXPECT_GE(ping->time, 0);
    else
        EXPECT_EQ(ping->time, -1);
    engine::NetWorkers::WaitAll();
}

TEST(Pinger, SntpProbeTimesAnAnswerAndFailsOnSilence) {
    floe_test::TestEngine env;
    support::UdpResponder responder([](const std::vector<uint8_t>& r) { return r; });
    support::UdpResponder silent([](const std::vector<uint8_t>&) { return std::nullopt; });
    // The silent probe gets just 50 ms, since it has to run into its timeout.
    engine::SntpPinger answered(responder.port(), 2000), unanswered(silent.port(), 50);
    auto a = answered.Ping("127.0.0.1");
    auto b = unanswered.Ping("127.0.0.1");
    ASSERT_TRUE(support::StepUntil(env.engine, [&] { return a->isDone && b->isDone; }));
    EXPECT_GE(a->time, 0);
    EXPECT_LT(a->time, 2000);
    EXPECT_EQ(b->time, -1);
    EXPECT_EQ(responder.heard(), 1);
    engine::NetWorkers::WaitAll();
}

TEST(Pinger, CreatePicksByModeAndAutoSaysWhichItUses) {
    floe_test::TestEngine env;
    EXPECT_TRUE(dynamic_cast<engine::SntpPinger*>(engine::IPinger::Create("sntp").get()));
    EXPECT_TRUE(dynamic_cast<engine::IcmpPinger*>(engine::IPinger::Create("icmp").get()));
    // Cleared so that the single entry counted below comes from the "auto" choice.
    env.log.Clear();
    auto chosen = engine::IPinger::Create("auto");
    if (engine::IcmpPinger::Permitted()) {
        EXPECT_TRUE(dynamic_cast<engine::IcmpPinger*>(chosen.get()));
        EXPECT_TRUE(env.log.Contains("pinger: ICMP echo"));
    } else {
        EXPECT_TRUE(dynamic_cast<engine::SntpPinger*>(chosen.get()));
        EXPECT_TRUE(env.log.ContainsSubstring("ICMP echo is not permitted here"));
    }
    EXPECT_EQ(env.log.Entries().size(), 1u);
}

}  // namespace
