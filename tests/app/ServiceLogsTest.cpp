// What headless runs of the built game leave in the analytics, game-analytics, attribution and
// support logs: a fresh boot names the user before its properties, a pause logs a session, a
// level brackets itself with clearinfo events, a consent country without the terms gets nothing
// but the support desk's set-up, and the settings popup's support button opens the FAQ card.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two pauses, which is why the fresh boot test expects two session events.
constexpr const char* kPauses = "900 pause\n930 resume\n1200 pause\n1230 resume\n";

// The JSON lines of a log in the data folder; none when it was never written.
std::vector<json> Lines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// A line without a kind gives an empty string rather than being skipped, so positions in the
// result match positions in the log.
std::vector<std::string> Kinds(const std::vector<json>& lines) {
    std::vector<std::string> kinds;
    for (const json& line : lines) kinds.push_back(line.value("kind", ""));
    return kinds;
}

// A missing kind gives lines.size(), one past the last index, so a caller has to rule that out
// before indexing.
size_t IndexOf(const std::vector<json>& lines, const std::string& kind, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].value("kind", "") == kind) return i;
    return lines.size();
}

// A headless run on the folder's data folder, with the pause script.
support::FloeRun PauseRun(const support::TempDir& dir) {
    const fs::path script = dir / "script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before the game reads it.
    std::ofstream(script) << kPauses;
    return support::RunFloe(dir.Path(), dir / "data",
                            "--headless --frames 1500 --script '" + script.string() + "'");
}

// An ASSERT in here leaves just this helper, not the test that called it, so the caller would
// carry on after a failure. The kinds are compared as a whole list, so one more entry, such as a
// "show", fails. The size of 3 together with the three keys checked below means no other value may
// be there.
void ExpectSupportSetUp(const fs::path& data) {
    const auto support = Lines(data / "support.log");
    ASSERT_EQ(Kinds(support), (std::vector<std::string>{"install", "metadata"}));
    const json& values = support[1]["values"];
    EXPECT_EQ(values.size(), 3u) << values;
    EXPECT_FALSE(values.value("adid", "").empty()) << "the generated id without an advertising id";
    EXPECT_TRUE(values.contains("vid"));
    EXPECT_TRUE(values.contains("agreed_ad_targeting_time"));
}

TEST(ServiceLogs, AFreshBootNamesTheUserThenItsPropertiesAndEachPauseLogsASession) {
    support::TempDir dir("floe-service-logs");
    const fs::path data = dir / "data";
    const support::FloeRun run = PauseRun(dir);
    ASSERT_EQ(run.code, 0) << run.err;

    const auto analytics = Lines(data / "analytics.log");
    const auto kinds = Kinds(analytics);
    ASSERT_EQ(std::count(kinds.begin(), kinds.end(), "user_id"), 1) << run.err;
    const size_t check = IndexOf(analytics, "check");
    const size_t user = IndexOf(analytics, "user_id");
    // The count above proves that user is a real index. As a missing "check" would give
    // lines.size(), this comparison also proves that the check was logged.
    ASSERT_LT(check, user);
    EXPECT_FALSE(analytics[user].value("id", "").empty());

    // After the user id: "vid", "iv", "v", then the others, the attribution id among them.
    std::vector<std::string> named;
    std::map<std::string, std::string> values;
    // Starts at the user id, so a property logged before it does not count as named and would be
    // missed by the checks below.
    for (size_t i = user; i < analytics.size(); ++i)
        if (analytics[i]["kind"] == "user_property") {
            named.push_back(analytics[i]["key"]);
            // emplace keeps the first value when a key comes again, so the checks below see what
            // each property was first set to.
            values.emplace(analytics[i]["key"], analytics[i]["value"]);
        }
    // Makes begin() + 3 valid below and leaves at least one property after the first three. The
    // order of those later ones is not checked.
    ASSERT_GE(named.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(named.begin(), named.begin() + 3),
              (std::vector<std::string>{"vid", "iv", "v"}));
    EXPECT_NE(std::find(named.begin() + 3, named.end(), "af_id"), named.end());
    // The version with the data set the fresh install's advertising id drew.
    EXPECT_TRUE(std::regex_match(values["v"], std::regex(R"(1\.0\.(MASTER|B))"))) << values["v"];
    EXPECT_EQ(values["iv"], values["v"]);

    // The campaign of a first, organic start, set once after the check.
    std::vector<size_t> campaigns;
    // Goes over the whole log, unlike the loop above, so a campaign set ahead of the user id is
    // counted as well.
    for (size_t i = 0; i < analytics.size(); ++i)
        if (analytics[i]["kind"] == "user_property" && analytics[i]["key"] == "c") campaigns.push_back(i);
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_GT(campaigns[0], check);
    EXPECT_EQ(analytics[campaigns[0]]["value"], "organic");

    int sessions = 0;
    for (const json& line : analytics) {
        if (line["kind"] != "event") continue;
        const std::string name = line["name"];
        // Holds for every event, which is why it stands before the filter on sessions.
        EXPECT_EQ(name.find('.'), std::string::npos) << name;
        if (name != "session") continue;
        ++sessions;
        std::vector<std::string> keys;
        // nlohmann::json keeps object keys sorted by default, so the comparison does not depend on
        // the order in which they were written. It demands exactly these four keys.
        for (auto& [key, value] : line["params"].items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"v1", "v2", "v3", "v4"})) << line;
    }
    EXPECT_EQ(sessions, 2);

    const auto attribution = Kinds(Lines(data / "attribution.log"));
    EXPECT_EQ(std::count(attribution.begin(), attribution.end(), "start"), 1);
    ExpectSupportSetUp(data);
}

TEST(ServiceLogs, AConsentCountryWithoutTheTermsLogsOnlyTheSupportSetUp) {
    support::TempDir dir("floe-service-logs");
    const fs::path data = dir / "data";
    fs::create_directories(data / "settings");
    // The country has to be in place before the first start, so the settings folder is made by
    // hand here rather than by the game.
    std::ofstream(data / "settings" / "NativeInterface.json") << R"({"countryCode": "DE"})";
    const support::FloeRun run = PauseRun(dir);
    ASSERT_EQ(run.code, 0) << run.err;

    // Lines gives nothing for a log that does not exist, so a run that never writes this log
    // passes too. Kinds other than these three are allowed.
    for (const std::string& kind : Kinds(Lines(data / "analytics.log")))
        EXPECT_TRUE(kind != "event" && kind != "user_id" && kind != "user_property") << kind;
    for (const std::string& kind : Kinds(Lines(data / "attribution.log"))) EXPECT_NE(kind, "start");
    ExpectSupportSetUp(data);
}

TEST(ServiceLogs, ALevelBracketsItselfWithClearinfoAndProgressionEvents) {
    support::TempDir dir("floe-service-logs");
    const support::FloeRun run =
        support::RunFloe(dir.Path(), dir / "data", "--headless --level 0 --autoplay");
    ASSERT_EQ(run.code, 0) << run.err;
    // The service starts once, then the level's four events.
    auto lines = Lines(dir / "data" / "gameanalytics.log");
    // One line to start the service, then a design and a progression event for the start of the
    // level and the same pair for its end.
    ASSERT_EQ(lines.size(), 5u) << run.err;
    EXPECT_EQ(lines[0]["kind"], "initialize");
    // With the first line gone, indexes 0 to 3 are the level's own events.
    lines.erase(lines.begin());

    std::smatch start;
    // The match results point into this string, so it must be a named variable that lives as long
    // as they are used.
    const std::string startId = lines[0].value("id", "");
    ASSERT_EQ(lines[0]["kind"], "design");
    // A start carries -1 where an end carries 1 or 0. The first group takes three digits, an
    // underscore and a name without colons, the second the level number, which is 001 for --level
    // 0. An id such as clearinfo:-1:012_Name:001 would give "012_Name" and "001".
    ASSERT_TRUE(std::regex_match(startId, start, std::regex(R"(clearinfo:-1:(\d{3}_[^:]+):(001))")))
        << startId;
    // A braced list of two plain strings becomes a JSON array, not an object, which is the form
    // the progression events use.
    const json names = {start[1].str(), start[2].str()};
    EXPECT_EQ(lines[1]["kind"], "progression");
    EXPECT_EQ(lines[1]["status"], "Start");
    EXPECT_EQ(lines[1]["names"], names);

    ASSERT_EQ(lines[2]["kind"], "design");
    const std::string endId = lines[2].value("id", "");
    // Autoplay may win or lose, so either result is accepted, but the progression status below has
    // to agree with it.
    const bool cleared = endId.rfind("clearinfo:1:", 0) == 0;
    EXPECT_TRUE(cleared || endId.rfind("clearinfo:0:", 0) == 0) << endId;
    // "clearinfo:" takes up indexes 0 to 9 and the result digit is at 10, so the search finds the
    // colon at 11 and the text from 12 on is the part shared with the start event.
    EXPECT_EQ(endId.substr(endId.find(':', 10) + 1), start[1].str() + ":" + start[2].str());
    EXPECT_EQ(lines[3]["kind"], "progression");
    EXPECT_EQ(lines[3]["status"], cleared ? "Complete" : "Fail");
    EXPECT_EQ(lines[3]["names"], names);
}

TEST(ServiceLogs, TheSettingsSupportButtonOpensTheFaqCard) {
    support::TempDir dir("floe-service-logs");
    const fs::path script = dir / "script.txt";
    const fs::path shot = dir / "faq.png";
    // Each click follows a wait for its target. The last wait shows that the settings popup is
    // still there after the card has been closed. A wait that is not met makes the run fail, so
    // the exit code covers these steps.
    std::ofstream(script) << "+0 wait SettingPopup/Support\n+10 click SettingPopup/Support\n"
                             "+0 wait SystemAlert/Positive\n+30 screenshot "
                          << shot.string()
                          << "\n+5 click SystemAlert/Positive\n+30 wait SettingPopup/Close\n";
    const support::FloeRun run =
        support::RunFloe(dir.Path(), dir / "data",
                         "--headless --frames 700 --popup SettingPopup --script '" + script.string() + "'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::exists(shot));
    const auto support = Lines(dir / "data" / "support.log");
    // Exactly one "show" after the set-up, so a single click must not open the card twice.
    ASSERT_EQ(Kinds(support), (std::vector<std::string>{"install", "metadata", "show"}));
    EXPECT_EQ(support[2]["screen"], "faq");
}

}  // namespace
