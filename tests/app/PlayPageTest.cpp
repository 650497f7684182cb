// The built floe binary through the play page: the map's level button, the ready popup, the page
// behind the start popup, pause and quit; and `--level` runs that end with their game-over popups.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

using support::FloeRun;

FloeRun Floe(const support::TempDir& dir, const std::string& args) {
    return support::RunFloe(dir.Path(), dir.Path() / "data", args, dir.Path());
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(PlayPage, FromTheMapsButtonThroughTheReadyPopupToPauseAndQuit) {
    support::TempDir dir{"floe-play-page"};
    // The first run plays level 1 straight away; the second one is a returning player's.
    ASSERT_EQ(Floe(dir, "--headless --frames 240").code, 0);
    const FloeRun run =
        Floe(dir, std::string("--headless --seed 4 --script '") + FLOE_FIXTURES_DIR + "/ui/PlayPage.txt'");
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* line : {"popup ReadyPopup open", "page PlayScene [\"Level_", "popup StartPopup open",
                             "popup StartPopup closed", "popup PausePopup open", "popup PausePopup closed 1",
                             "popup QuitPopup closed 1", "page LevelScene null"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
    EXPECT_EQ(Count(run.err, "stand-in: FirebaseAnalyticsHelper::logEvent [\"clearinfo\",[\"0\","), 1u)
        << run.err;
    for (const char* shot : {"ready.png", "start.png", "pause.png", "quit.png", "map.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / shot)) << shot;
}

TEST(PlayPage, ALevelRunEndsWithItsGameOverPopupAfterTheContinuesItMayTake) {
    support::TempDir dir{"floe-play-page"};
    const FloeRun run = Floe(dir, "--headless --level 19 --seed 2 --autoplay --continues 3");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("[Exception]"), std::string::npos) << run.err;
    const bool failed = run.err.find("popup FailPopup open") != std::string::npos;
    const bool cleared = run.err.find("popup ClearPopup open") != std::string::npos;
    EXPECT_NE(failed, cleared) << run.err;
    EXPECT_NE(run.out.rfind("\"state\":\"OVER\""), std::string::npos) << run.out;
}

// A game the hint player loses: each paid offer closes with FIRST (1), then SECOND (2); the offer
// after the last paid one is declined (Close twice: NONE, 0) and the fail popup ends the run.
TEST(PlayPage, ContinuesAreTakenUpToTheirCountThenTheOfferIsDeclined) {
    struct Case {
        int continues;
        std::vector<std::string> closes;
    };
    const Case cases[] = {{0, {"closed 0"}}, {2, {"closed 1", "closed 2", "closed 0"}}};
    for (const Case& c : cases) {
        support::TempDir dir{"floe-play-page"};
        const FloeRun run =
            Floe(dir, "--headless --data-set MASTER --level 40 --seed 1 --autoplay --continues " +
                          std::to_string(c.continues));
        ASSERT_EQ(run.code, 0) << run.err;
        std::vector<std::string> closes;
        std::istringstream in(run.err);
        for (std::string line; std::getline(in, line);)
            if (line.find("popup ContinuePopup closed ") != std::string::npos)
                closes.push_back(line.substr(line.find("closed ")));
        EXPECT_EQ(closes, c.closes) << c.continues;
        EXPECT_EQ(Count(run.err, "popup FailPopup open"), 1u) << c.continues;
        EXPECT_EQ(Count(run.err, "autoplay stops"), 0u) << c.continues;
    }
}

}  // namespace
