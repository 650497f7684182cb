/*
 * Runs network checkers frame by frame against a scripted pinger, a replaced name lookup and a
 * local HTTP server. A ping checker looks its host up, pings the address and tells its callback
 * when reachability becomes known or changes, not after every probe. The tests steer it through
 * the pinger's result and hold settings, and read the outcome from the list of reports and the
 * list of pings. Lookups finish on worker threads, so tests wait for a condition instead of a
 * fixed number of frames.
 */
#include "modules/network/NetworkChecker.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/NetServices.h"

namespace {

using OrvModule::Network::NetworkChecker;

class NetworkCheckerTest : public support::NetServicesTest {
  protected:
    NetworkCheckerTest() {
        // Only "time.test" resolves, to the loopback address. Other names fail here, so no test
        // depends on a real name server.
        engine::Resolver::SetLookupFunction([](const std::string& host) {
            engine::ResolveResult r;
            if (host == "time.test")
                r.address = "127.0.0.1";
            else
                r.error = "Name or service not known";
            return r;
        });
    }
    NetworkChecker::Callback Record() {
        return [this](bool reachable) { told.push_back(reachable); };
    }
    // Steps until n probes were pinged, waiting for the lookups' workers between frames.
    void UntilPinged(size_t n) {
        // The last argument caps the wait, so a checker that stops probing fails the test instead
        // of hanging it. A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(support::StepUntil(
            Engine(), [&] { return pinger->pinged.size() >= n; }, 100000));
    }

    // Every report in order, so a repeated one shows as an extra element.
    std::vector<bool> told;
};

TEST_F(NetworkCheckerTest, KeysStartAtOne) {
    EXPECT_EQ(NetworkChecker::AddCheckerWithPing("time.test", 5, 1, 300, {}), 1);
    EXPECT_EQ(NetworkChecker::AddCheckerWithHttpHead("http://127.0.0.1:1/", 5, 1, 300, {}), 2);
    EXPECT_EQ(NetworkChecker::Routines().size(), 2u);
}

TEST_F(NetworkCheckerTest, FiveFailuresTellFalseOnceAndStaySilentPastTheCounterWrap) {
    pinger->result = -1;
    NetworkChecker::AddCheckerWithPing("time.test", 5, 0.1f, 300, Record());
    UntilPinged(4);
    // Gives the fourth ping's result time to reach the checker before the silence is judged.
    Frames(2);
    EXPECT_TRUE(told.empty());
    UntilPinged(5);
    Frames(2);
    EXPECT_EQ(told, std::vector<bool>{false});
    // The 8-bit count of failures wraps at 256; the report is not repeated.
    UntilPinged(300);
    // A wrapped count would stand at 5 again after 256 + 5 = 261 failures, so 300 pings go well
    // past the point where a second report could come.
    EXPECT_EQ(told, std::vector<bool>{false});
    pinger->result = 12;
    UntilPinged(301);
    Frames(2);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(NetworkCheckerTest, ASuccessTellsTrueOnceAndProbesAgainAfterTheReachableInterval) {
    NetworkChecker::AddCheckerWithPing("time.test", 5, 1, 300, Record());
    UntilPinged(1);
    Frames(2);
    EXPECT_EQ(told, std::vector<bool>{true});
    // 60 * 299 frames are 299 seconds, one short of the 300-second interval, so there must still
    // be a single ping.
    Frames(60 * 299);
    EXPECT_EQ(pinger->pinged.size(), 1u);
    UntilPinged(2);
    Frames(2);
    EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(NetworkCheckerTest, WithoutANetworkOrWithProbesHeldItTellsFalseAtOnceUnprobed) {
    for (bool noNetwork : {true, false}) {
        SCOPED_TRACE(noNetwork);
        told.clear();
        status->reachable = !noNetwork;
        // Exactly one obstacle holds in each round: first no network with probes allowed, then a
        // network with probes held.
        NetworkChecker::SetProbesAllowed(noNetwork);
        const int32_t key = NetworkChecker::AddCheckerWithPing("time.test", 5, 1, 300, Record());
        Frames(1);
        EXPECT_EQ(told, std::vector<bool>{false});
        Frames(120);
        EXPECT_EQ(told, std::vector<bool>{false});
        EXPECT_TRUE(pinger->pinged.empty());
        // Removed so that the first round's checker cannot report into the second round's list.
        NetworkChecker::RemoveChecker(key);
    }
}

TEST_F(NetworkCheckerTest, ARemovedCheckerIgnoresItsPendingPingAndEnds) {
    pinger->hold = true;
    // With a limit of one failure, the late -1 would be told at once if the removed checker still
    // listened.
    const int32_t key = NetworkChecker::AddCheckerWithPing("time.test", 1, 0.1f, 300, Record());
    UntilPinged(1);
    NetworkChecker::RemoveChecker(key);
    NetworkChecker::RemoveChecker(key);  // no longer there: nothing happens
    EXPECT_TRUE(NetworkChecker::Routines().empty());
    pinger->CompleteHeld(-1);
    Frames(120);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(pinger->pinged.size(), 1u);
}

TEST_F(NetworkCheckerTest, AnUnresolvableHostFailsEveryProbeWithALogLine) {
    NetworkChecker::AddCheckerWithPing("nowhere.test", 2, 0.1f, 300, Record());
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<bool>{false});
    // A failed lookup counts as a failed probe without reaching the pinger: two of them tell
    // false.
    EXPECT_TRUE(pinger->pinged.empty());
    EXPECT_TRUE(Log().ContainsSubstring("asynchronous name lookup of \"nowhere.test\" failed"));
}

TEST_F(NetworkCheckerTest, HeadCheckerCountsAnErrorStatusAsReachableAndNoAnswerAsNot) {
    StartServer();
    NetworkChecker::AddCheckerWithHttpHead(Url("/missing"), 2, 0.1f, 300, Record());
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<bool>{true});

    // The address is built while the server still runs, and used once nothing answers there.
    const std::string gone = Url("/ok");
    trickle.Close();
    server.Stop();
    told.clear();
    NetworkChecker::AddCheckerWithHttpHead(gone, 2, 0.1f, 300, Record());
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<bool>{false});
}

}  // namespace
