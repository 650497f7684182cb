// The built floe binary with --ad-preview: the rewarded video on the desktop network's card, played
// by a script, and the one line its close prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

// Joins the event names of the log lines that mention "rewarded", in file order and each followed
// by a space, so that a whole sequence can be compared as one string.
std::string Events(const std::string& adsLog) {
    std::istringstream in(adsLog);
    std::string events;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("\"event\":\"");
        if (at == std::string::npos || line.find("\"rewarded\"") == std::string::npos) continue;
        // The searched text is 9 characters long, so the name starts at at + 9 and runs to the
        // next quote. With at = 1 and the name paid, the quote is at 14 and the length is 14 - 9 -
        // 1 = 4.
        events += line.substr(at + 9, line.find('"', at + 9) - at - 9) + " ";
    }
    return events;
}

TEST(AdPreview, TheVideoPlaysOnItsCardAndReportsItsReward) {
    support::TempDir dir{"floe-ad-preview"};
    struct Case {
        const char* button;
        const char* line;
    };
    for (const Case& c : {Case{"CloseButton", "{\"adPreview\":\"video\",\"rewarded\":true}"},
                          Case{"SkipButton", "{\"adPreview\":\"video\",\"rewarded\":false}"}}) {
        SCOPED_TRACE(c.button);
        // Each button has its own data folder, so the ads.log of one run holds no events of the
        // other.
        const auto data = dir.Path() / c.button;
        const auto script = dir.Path() / (std::string(c.button) + ".txt");
        const auto shot = dir.Path() / (std::string(c.button) + ".png");
        // Skipped during the countdown, or closed once the reward is in.
        const std::string wait =
            std::string(c.button) == "CloseButton" ? "+0 wait AdCard/CloseButton\n+1" : "+30";
        std::ofstream(script) << "1 wait AdCard/SkipButton\n+0 screenshot " << shot.string() << "\n"
                              << wait << " click AdCard/" << c.button << "\n";
        const support::FloeRun run = support::RunFloe(
            dir.Path(), data,
            "--headless --frames 1500 --ad-preview video --script '" + script.string() + "'");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::exists(shot));
        const std::string events = Events(support::ReadAll(data / "ads.log"));
        // Closed, the next video is asked for at once.
        const std::string played = std::string(c.button) == "CloseButton"
                                       ? "request loaded show opening paid reward closed "
                                       : "request loaded show opening paid closed ";
        // rfind from position 0 can match only at the very start, so the sequence must open the
        // log with no other event before or between.
        EXPECT_EQ(events.rfind(played, 0), 0u) << events;
        // Searching past the prefix leaves out the first request, so only a later one satisfies
        // this.
        EXPECT_NE(events.find("request", played.size()), std::string::npos) << events;
        // This reads the raw log, because Events keeps the names and drops the other fields.
        EXPECT_NE(support::ReadAll(data / "ads.log").find("\"event\":\"request\",\"npa\":\"0\""),
                  std::string::npos);
    }
}

}  // namespace
