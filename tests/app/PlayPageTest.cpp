// The built floe binary through the play page: the map's level button, the ready popup, the page
// behind the start popup, pause and quit; and `--level` runs that end with their game-over popups.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/SqlitePreferences.h"
#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

using support::FloeRun;

FloeRun Floe(const support::TempDir& dir, const std::string& args) {
    return support::RunFloe(dir.Path(), dir.Path() / "data", args, dir.Path());
}

// The analytics events of one name in the data folder's analytics.log whose first value is v1.
size_t AnalyticsEvents(const support::TempDir& dir, const std::string& name, const std::string& v1) {
    size_t n = 0;
    std::ifstream in(dir.Path() / "data" / "analytics.log");
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line);
        if (json.value("kind", "") == "event" && json.value("name", "") == name && json["params"].value("v1", "") == v1)
            ++n;
    }
    return n;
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
    std::filesystem::remove(dir.Path() / "data" / "analytics.log");
    const FloeRun run =
        Floe(dir, std::string("--headless --seed 4 --script '") + FLOE_FIXTURES_DIR + "/ui/PlayPage.txt'");
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* line : {"popup ReadyPopup open", "page PlayScene [\"Level_", "popup StartPopup open",
                             "popup StartPopup closed", "popup PausePopup open", "popup PausePopup closed 1",
                             "popup QuitPopup closed 1", "page LevelScene null"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
    EXPECT_EQ(AnalyticsEvents(dir, "clearinfo", "0"), 1u) << "the quit ends the stage as failed";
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

// In free play the continue offer is the script's: its video plays on the ad card and the level
// goes on with three more moves. Level 6 here allows one move, so that move ends it.
TEST(PlayPage, AScriptedRunWatchesTheContinueVideoAndPlaysOn) {
    namespace fs = std::filesystem;
    support::TempDir dir{"floe-play-page"};
    const fs::path levels = dir.Path() / "levels";
    fs::create_directories(levels);
    for (const char* set : {"MASTER", "B"}) {
        fs::copy(fs::path(FLOE_ASSETS_DIR) / "levels" / set, levels / set, fs::copy_options::recursive);
        const fs::path level = levels / set / "theme01" / "level06.json";
        std::ifstream in(level);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        const size_t at = text.find("\"allowedMoves\":");
        ASSERT_NE(at, std::string::npos) << level;
        const size_t end = text.find_first_of(",}", at);
        text.replace(at, end - at, "\"allowedMoves\": 1");
        std::ofstream(level) << text;
    }
    // A stored quest list, so the first start draws no shown quests from the engine's uniform
    // source and the board under the scripted drag is the one it was written for.
    {
        fs::create_directories(dir.Path() / "data");
        auto prefs = engine::SqlitePreferences::Open(dir.Path() / "data" / engine::SqlitePreferences::kFileName);
        std::string list = "[";
        for (int type = 0, n = 0; type < 3; ++type)
            for (int i = 0; i < (type == 0 ? 6 : type == 1 ? 3 : 5); ++i, ++n)
                list += std::string(n ? "," : "") + "{\"type\":" + std::to_string(type) + ",\"index\":" +
                        std::to_string(i) + ",\"order\":0,\"isOn\":" + (i < 2 || i == (type == 1 ? 2 : 4) ? "true" : "false") + "}";
        prefs->SetString("QUEST_PROGRESS", list + "]");
        ASSERT_TRUE(prefs->Save());
    }
    const fs::path script = dir.Path() / "continue.txt";
    std::ofstream(script)
        << "+10 down 270 423\n+3 move 244 423\n+3 move 218 423\n+2 up 218 423\n"
           "+1 wait ContinuePopup/Video\n+60 click ContinuePopup/Video\n"
           "+1 wait AdCard/CloseButton\n+1 click AdCard/CloseButton\n+120 wait PlayOverlay\n";
    const FloeRun run =
        Floe(dir, "--headless --data-set MASTER --level 5 --seed 1 --size 540x960 --levels-dir '" +
                      levels.string() + "' --script '" + script.string() + "'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Count(run.err, "popup ContinuePopup open"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "popup ContinuePopup closed 3"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "popup FailPopup open"), 0u) << run.err;
    EXPECT_NE(run.out.rfind("\"state\":\"PLAY\""), std::string::npos) << run.out;
}

}  // namespace
