// The desktop analytics file: one JSON line per call, in call order, with its time, kind and
// members (event parameters in their order), and the dependency check answered "available" from
// a thread other than the caller's.
#include "sdk/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/storage/DataFolder.h"
#include "support/Services.h"

namespace {

using nlohmann::ordered_json;

class AnalyticsFileTest : public support::ServicesTest {
  protected:
    // Reads the whole file afresh on each call. The ordered JSON type keeps members as written,
    // which lets the tests check their order; a line that isn't valid JSON throws and fails the
    // test.
    std::vector<ordered_json> Lines() {
        std::ifstream in(engine::DataFolder::Path() / "analytics.log");
        std::vector<ordered_json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(ordered_json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsFileTest, EachCallIsOneLineOfItsKindInCallOrder) {
    // Declared outside the block so that it outlives the analytics object: the callback holds it
    // by reference and runs on another thread. It can be set once, so a second answer would throw.
    std::promise<std::pair<std::string, std::thread::id>> answered;
    {
        sdk::FileAnalytics file;
        file.CheckAndFixDependencies(
            [&](const std::string& result) { answered.set_value({result, std::this_thread::get_id()}); });
        file.SetAnalyticsCollectionEnabled(false);
        file.SetUserId("adid-1");
        // The parameters are given in reverse alphabetical order, so a writer that sorted them
        // would be caught.
        file.LogEvent("session", {{"v2", "b"}, {"v1", "a"}});
        file.LogEvent("plain", {});
        file.SetUserProperty("vid", "42");
        file.LogTransaction("floe.coins1", 0.99, "USD", "T-1");
        file.Release();
    }
    // Blocks until the worker has answered, so the test needs no sleep; with no answer at all it
    // would hang here.
    const auto [result, thread] = answered.get_future().get();
    EXPECT_EQ(result, sdk::Analytics::kAvailable);
    EXPECT_NE(thread, std::this_thread::get_id()) << "answered from a worker, as on a device";

    auto lines = Lines();
    // One line for each of the eight calls made in the block, the dependency check included.
    ASSERT_EQ(lines.size(), 8u);
    for (auto& line : lines) {
        // The time must be the first member. It differs from run to run, so it is removed before
        // the exact comparisons, which for ordered JSON also compare the order of members.
        EXPECT_EQ(line.begin().key(), "time");
        line.erase("time");
    }
    EXPECT_EQ(lines[0], ordered_json::parse(R"({"kind":"check"})"));
    EXPECT_EQ(lines[1], ordered_json::parse(R"({"kind":"collection","enabled":false})"));
    EXPECT_EQ(lines[2], ordered_json::parse(R"({"kind":"user_id","id":"adid-1"})"));
    EXPECT_EQ(lines[3], ordered_json::parse(R"({"kind":"event","name":"session","params":{"v2":"b","v1":"a"}})"));
    EXPECT_EQ(lines[4], ordered_json::parse(R"({"kind":"event","name":"plain","params":{}})"));
    EXPECT_EQ(lines[5], ordered_json::parse(R"({"kind":"user_property","key":"vid","value":"42"})"));
    EXPECT_EQ(lines[6], ordered_json::parse(
                            R"({"kind":"transaction","productId":"floe.coins1","price":0.99,"currency":"USD",)"
                            R"("transactionId":"T-1"})"));
    EXPECT_EQ(lines[7], ordered_json::parse(R"({"kind":"release"})"));
}

TEST_F(AnalyticsFileTest, AnUnwritableFileWarnsOnceAndGoesOn) {
    // The folder "missing" is never created by the test, so the file can't be opened for either
    // call.
    sdk::FileAnalytics file(engine::DataFolder::Path() / "missing" / "analytics.log");
    file.SetUserId("a");
    file.SetUserId("b");
    // Counted by text among the warnings, so unrelated warnings don't disturb the result. Two
    // failed writes must give one message.
    size_t warnings = 0;
    for (const std::string& message : Log().Messages(engine::LogType::Warning))
        if (message.find("cannot write") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
}

}  // namespace
