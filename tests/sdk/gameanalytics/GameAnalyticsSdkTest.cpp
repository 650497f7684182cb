// The desktop game-analytics file: the start and each event one JSON line of its kind, in call
// order; a design event's number only when it has one.
#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/DataFolder.h"
#include "support/Services.h"

namespace {

using nlohmann::ordered_json;

class GameAnalyticsFileTest : public support::ServicesTest {};

TEST_F(GameAnalyticsFileTest, TheStartAndEachEventIsOneLineOfItsKind) {
    sdk::FileGameAnalytics file;
    file.Initialize();
    // Without a number the line must have no "value" key at all, not a null one.
    file.AddDesignEvent("clearinfo:-1:001_x:057", std::nullopt);
    file.AddDesignEvent("resource:gain:coin:001_x:057", 30);
    file.AddProgressionEvent(sdk::GAProgressionStatus::Start, {"001_x", "057"});
    file.AddResourceEvent(sdk::GAResourceFlowType::Sink, "hammer", 1, "booster", "hammer");
    file.AddBusinessEvent("USD", 499, "starter", "starter", "iap");
    file.AddAdEvent(sdk::GAAdAction::RewardReceived, sdk::GAAdType::RewardedVideo, "sim", "continue");

    // The writer is still alive here, so its lines have to be in the file as soon as the calls
    // return.
    std::ifstream in(engine::DataFolder::Path() / "gameanalytics.log");
    std::vector<ordered_json> lines;
    // ordered_json keeps the keys in the order of the text, which lets the loop check that "time"
    // comes first. The time differs on each run, so it is then removed before the comparison.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(ordered_json::parse(line));
        EXPECT_EQ(lines.back().begin().key(), "time");
        lines.back().erase("time");
    }
    // Enum values are expected as their names, such as "Start" and "Sink".
    const std::vector<ordered_json> expected = {
        ordered_json::parse(R"({"kind":"initialize"})"),
        ordered_json::parse(R"({"kind":"design","id":"clearinfo:-1:001_x:057"})"),
        ordered_json::parse(R"({"kind":"design","id":"resource:gain:coin:001_x:057","value":30.0})"),
        ordered_json::parse(R"({"kind":"progression","status":"Start","names":["001_x","057"]})"),
        ordered_json::parse(
            R"({"kind":"resource","flow":"Sink","currency":"hammer","amount":1.0,"itemType":"booster","itemId":"hammer"})"),
        ordered_json::parse(
            R"({"kind":"business","currency":"USD","amount":499,"itemType":"starter","itemId":"starter","cartType":"iap"})"),
        ordered_json::parse(
            R"({"kind":"ad","action":"RewardReceived","adType":"RewardedVideo","sdkName":"sim","placement":"continue"})"),
    };
    // Comparing ordered_json objects takes key order into account, so a writer that reorders its
    // fields fails here. Numbers compare by value: an amount written as 1 would equal the 1.0
    // above.
    EXPECT_EQ(lines, expected);
}

}  // namespace
