/*
 * Checks a UDP request and its reply against local responders. The fixture's Exchange goes through
 * a worker and steps the engine until the callback has run, while ExchangeNow returns the reply
 * itself. Failures come back as a reply with received false and an error text.
 */
#include "engine/net/UdpExchange.h"

#include <gtest/gtest.h>

#include "support/NetTest.h"
#include "support/TestEngine.h"

namespace {

using engine::UdpExchange;
using engine::UdpReply;
using engine::UdpRequest;

class UdpExchangeTest : public ::testing::Test {
  protected:
    ~UdpExchangeTest() override {
        // Waits first, because a worker still running could queue another callback after the
        // Clear.
        engine::NetWorkers::WaitAll();
        engine::MainThreadQueue::Clear();
    }
    // Runs the exchange through the worker and answers what came back on the main thread.
    UdpReply Exchange(uint16_t port, int timeoutMs = 300) {
        UdpRequest request{"127.0.0.1", port, timeoutMs, {1, 2, 3}};
        std::optional<UdpReply> reply;
        UdpExchange::Current().Exchange(request, [&](const UdpReply& r) { reply = r; });
        EXPECT_TRUE(support::StepUntil(env.engine, [&] { return reply.has_value(); }));
        // If no answer came, an empty reply lets the test go on and fail instead of reading an
        // empty optional.
        return reply.value_or(UdpReply{});
    }

    floe_test::TestEngine env;
};

TEST_F(UdpExchangeTest, TheReplyHoldsExactlyTheBytesReceived) {
    support::UdpResponder responder([](const std::vector<uint8_t>& r) {
        std::vector<uint8_t> echo(r);
        // Makes the reply 4 bytes for a request of 3, so a length taken from the request would
        // show.
        echo.push_back(9);
        return echo;
    });
    const UdpReply reply = Exchange(responder.port());
    EXPECT_TRUE(reply.received);
    EXPECT_EQ(reply.data, (std::vector<uint8_t>{1, 2, 3, 9}));
    EXPECT_EQ(responder.heard(), 1);
}

TEST_F(UdpExchangeTest, SilenceTimesOutAndABadAddressFailsAtOnce) {
    support::UdpResponder silent([](const std::vector<uint8_t>&) { return std::nullopt; });
    const UdpReply none = Exchange(silent.port(), 100);
    EXPECT_FALSE(none.received);
    EXPECT_TRUE(none.data.empty());
    EXPECT_EQ(none.error, "timed out");
    // Leaves 5 ms of slack below the 100 ms timeout.
    EXPECT_GE(none.elapsedMs, 95);

    const UdpReply bad = UdpExchange::ExchangeNow({"not an address", 123, 100, {1}});
    EXPECT_FALSE(bad.received);
    EXPECT_NE(bad.error.find("not an IPv4 address"), std::string::npos);
}

}  // namespace
