// The desktop support desk: support.log lines in call order without the keys, and the FAQ and
// contact screens as cards whose texts come from assets/text, the contact naming adid and vid;
// closing a card tells the caller the game is back.
#include "sdk/support/SupportDesk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "sdk/device/AlertCard.h"
#include "support/Services.h"

namespace {

using nlohmann::json;

class SupportDeskTest : public support::ServicesTest {
  protected:
    // The raw text, for checks that parsing would hide, such as the order of keys or a secret
    // anywhere in the file.
    std::string Text() {
        std::ifstream in(engine::DataFolder::Path() / "support.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Reads the file anew at each call, one JSON object per line, so the result follows what the
    // desk has logged so far.
    std::vector<json> Lines() {
        std::ifstream in(engine::DataFolder::Path() / "support.log");
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
};

TEST_F(SupportDeskTest, LinesInOrderWithoutKeysAndCardsWithTheirTexts) {
    sdk::FileSupportDesk desk;
    // All three keys contain "secret", so the single search at the end covers them all. The
    // options are no keys and do get logged.
    desk.Install("secret-api", "secret.example", "secret-app", {{"enableLogging", "YES"}});
    desk.UpdateMetadata({{"adid", "ad-77"}, {"vid", "vid-88"}, {"agreed_ad_targeting_time", ""}});
    int returned = 0;
    desk.ShowConversation([&returned] { ++returned; });
    ASSERT_TRUE(sdk::AlertCard::IsOpen());
    EXPECT_NE(sdk::AlertCard::Current()->message().find("adid: ad-77"), std::string::npos);
    EXPECT_NE(sdk::AlertCard::Current()->message().find("vid: vid-88"), std::string::npos);
    sdk::AlertCard::Current()->Press(true);
    // The callback is checked only after a frame has run, not straight after the press.
    Frames();
    EXPECT_EQ(returned, 1);
    desk.ShowFAQs({});
    ASSERT_TRUE(sdk::AlertCard::IsOpen());
    EXPECT_FALSE(sdk::AlertCard::Current()->message().empty());
    // This screen is closed by Cancel and has no callback, so returned is not involved.
    sdk::AlertCard::Current()->Cancel();
    desk.RegisterDeviceToken("tok");

    std::vector<std::string> kinds;
    for (const json& line : Lines()) kinds.push_back(line["kind"]);
    // One line per call. Closing a card writes none, so the two show lines follow each other.
    EXPECT_EQ(kinds, (std::vector<std::string>{"install", "metadata", "show", "show", "token"}));
    EXPECT_EQ(Lines()[0]["options"], (json{{"enableLogging", "YES"}}));
    EXPECT_EQ(Lines()[2]["screen"], "contact");
    EXPECT_EQ(Lines()[3]["screen"], "faq");
    // Searched as text because json sorts its keys when parsed. The values must keep the order
    // they were given in, and the empty one must not be dropped.
    EXPECT_NE(Text().find(R"("values":{"adid":"ad-77","vid":"vid-88","agreed_ad_targeting_time":""})"),
              std::string::npos);
    EXPECT_EQ(Text().find("secret"), std::string::npos);
}

}  // namespace
