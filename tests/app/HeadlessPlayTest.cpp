// The built floe binary played headless: the same arguments give the same JSON lines, and bad
// arguments stop it with a message and exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

using support::FloeRun;

// The game on a data folder; runs on the same folder play the same data set (the folder keeps it).
FloeRun Floe(const support::TempDir& dir, const std::string& args) {
    return support::RunFloe(dir.Path(), dir.Path(), args);
}

std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A swap of two ordinary pieces on the printed board that makes a run of three, as "x1,y1-x2,y2".
std::string FindMove(const nlohmann::json& board) {
    std::vector<std::string> rows;
    for (const auto& row : board) rows.push_back(row.get<std::string>());
    auto at = [&rows](int x, int y) -> char {
        if (x < 0 || x > 8 || y < 0 || y > 8) return '#';
        return rows[static_cast<size_t>(8 - y)][static_cast<size_t>(x)];
    };
    auto ordinary = [](char c) { return std::string_view("rygbpo").find(c) != std::string_view::npos; };
    auto runThrough = [&](int x, int y, auto get) {
        const char c = get(x, y);
        auto count = [&](int dx, int dy) {
            int n = 0;
            for (int k = 1; get(x + dx * k, y + dy * k) == c; ++k) ++n;
            return n;
        };
        return count(1, 0) + count(-1, 0) >= 2 || count(0, 1) + count(0, -1) >= 2;
    };
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int x2 = x + dx, y2 = y + dy;
                if (!ordinary(at(x, y)) || !ordinary(at(x2, y2)) || at(x, y) == at(x2, y2)) continue;
                auto swapped = [&](int px, int py) {
                    if (px == x && py == y) return at(x2, y2);
                    if (px == x2 && py == y2) return at(x, y);
                    return at(px, py);
                };
                if (runThrough(x, y, swapped) || runThrough(x2, y2, swapped))
                    return std::to_string(x) + "," + std::to_string(y) + "-" + std::to_string(x2) + "," +
                           std::to_string(y2);
            }
        }
    }
    return {};
}

void ExpectLine(const nlohmann::json& line) {
    ASSERT_TRUE(line.is_object()) << line;
    for (const char* member : {"moves", "score", "state", "goals", "board"})
        EXPECT_TRUE(line.contains(member)) << member << " in " << line;
    ASSERT_TRUE(line["board"].is_array());
    ASSERT_EQ(line["board"].size(), 9u) << line;
    for (const auto& row : line["board"]) EXPECT_EQ(row.get<std::string>().size(), 9u) << line;
}

TEST(HeadlessPlay, TheSameMovesGiveTheSameLinesTwiceAndEachMoveIsCounted) {
    support::TempDir dir("floe-app");
    // A first run shows the board the seed deals, to find moves that make runs on it.
    const FloeRun probe = Floe(dir, "--headless --level 0 --seed 11 --moves '0,0-1,0'");
    ASSERT_EQ(probe.code, 0) << probe.err;
    auto probeLines = Lines(probe.out);
    ASSERT_EQ(probeLines.size(), 2u) << probe.out;
    const std::string move = FindMove(probeLines[0]["board"]);
    ASSERT_FALSE(move.empty()) << probe.out;

    const std::string args = "--headless --level 0 --seed 11 --moves '" + move + "'";
    const FloeRun first = Floe(dir, args);
    const FloeRun second = Floe(dir, args);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    auto lines = Lines(first.out);
    ASSERT_EQ(lines.size(), 2u) << first.out;  // after the move, and at the end
    for (const auto& line : lines) ExpectLine(line);
    EXPECT_EQ(lines[0]["moves"].get<int>(), 1) << move << "\n" << probe.out;
    EXPECT_GT(lines[0]["score"].get<int>(), 0);
}

// A level's lesson is handed out once per data folder, so the runs compared each get a fresh one
// on the same data set.
TEST(HeadlessPlay, AutoplayPlaysTheLevelToItsEndTheSameWayTwice) {
    support::TempDir dir("floe-app");
    support::TempDir again("floe-app");
    const std::string args = "--headless --level 0 --seed 5 --data-set MASTER --autoplay";
    const FloeRun first = Floe(dir, args);
    const FloeRun second = Floe(again, args);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    auto lines = Lines(first.out);
    ASSERT_FALSE(lines.empty());
    // The first move is the lesson's first pair; the line shows the step it leads to.
    EXPECT_EQ(lines[0]["tutorial"], (nlohmann::json{{"index", 0}, {"step", 2}})) << first.out;
    ASSERT_GE(lines.size(), 2u) << first.out;
    for (const auto& line : lines) ExpectLine(line);
    EXPECT_EQ(lines.back()["state"], "OVER") << first.out;
    // Every turn counts one move; the move that ends the level reports after bonus time, which
    // spends the moves left, and the end line follows it.
    for (size_t i = 0; i + 2 < lines.size(); ++i)
        EXPECT_EQ(lines[i]["moves"].get<int>(), static_cast<int>(i) + 1);
    EXPECT_GE(lines.back()["moves"].get<int>(), static_cast<int>(lines.size()) - 1);
    const bool logged = first.err.find(" cleared, score") != std::string::npos ||
                        first.err.find(" failed, score") != std::string::npos;
    EXPECT_TRUE(logged) << first.err;
}

TEST(HeadlessPlay, AScriptedGameEndsOnceItsScriptHasPlayedWithTheSameLinesTwice) {
    support::TempDir dir("floe-app");
    const std::string script = (dir.Path() / "swipes.txt").string();
    std::ofstream(script) << "# slides over the middle of the board, down, right and up\n"
                             "30 down 360 640\n32 move 360 570\n34 up 360 570\n"
                             "150 down 360 640\n152 move 430 640\n154 up 430 640\n"
                             "270 down 290 500\n272 move 290 570\n274 up 290 570\n";
    const std::string args = "--headless --level 1 --seed 3 --data-set MASTER --script '" + script + "'";
    support::TempDir again("floe-app");
    const FloeRun first = Floe(dir, args);
    const FloeRun second = Floe(again, args);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    auto lines = Lines(first.out);
    ASSERT_GE(lines.size(), 1u);
    for (const auto& line : lines) ExpectLine(line);
    // One line per move made, then the end's.
    EXPECT_EQ(lines.size(), static_cast<size_t>(lines.back()["moves"].get<int>()) + 1) << first.out;
}

// Presses and taps: the hammer's press arms it (its line shows it selected), the tap spends it
// (the wallet's count drops and it is put away); a press of a button not on screen is skipped.
TEST(HeadlessPlay, APressArmsABoosterAndATapSpendsItEachWithItsLine) {
    support::TempDir dir("floe-app");
    const FloeRun run = Floe(dir, "--headless --level 20 --seed 5 --moves 'hammer 4,4 next'");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<nlohmann::json> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    for (const auto& line : lines) {
        ExpectLine(line);
        EXPECT_TRUE(line["tutorial"].is_null()) << line;
    }
    EXPECT_EQ(lines[0]["selected"], "HAMMER");
    EXPECT_EQ(lines[0]["items"]["hammer"], 3);
    EXPECT_EQ(lines[1]["selected"], "NONE");
    EXPECT_EQ(lines[1]["items"], (nlohmann::json{{"hammer", 2}, {"swipe", 3}, {"vertical", 3}, {"horizontal", 3}}));
    EXPECT_GT(lines[1]["score"].get<int>(), 0) << "the hammered piece scores";
    EXPECT_EQ(lines[1]["moves"], 0) << "a booster is no move";
    EXPECT_NE(run.err.find("\"next\" has no Tutorial/Next on screen; skipped"), std::string::npos) << run.err;
}

// Autoplay follows a booster lesson by pointer: the hammer lesson's tap on its cell, the glove
// panel's OK. Each is a line of its own before any move; the lesson's two granted units stay, as
// the lesson's use is free, and the level then plays to its end.
TEST(HeadlessPlay, AutoplayTapsTheHammerLessonsCellAndPressesThePanelsOk) {
    struct Case {
        int level;
        const char* booster;
        bool scores;  // the hammer's tap strikes a piece; the panel's OK only ends the lesson
    };
    for (const Case& c : {Case{8, "hammer", true}, Case{11, "swipe", false}}) {
        support::TempDir dir("floe-app");
        const FloeRun run =
            Floe(dir, "--headless --level " + std::to_string(c.level) + " --seed 3 --data-set MASTER --autoplay");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<nlohmann::json> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 2u) << run.out;
        for (const auto& line : lines) ExpectLine(line);
        EXPECT_EQ(lines[0]["moves"], 0) << c.booster << ": " << lines[0];
        EXPECT_EQ(lines[0]["items"][c.booster], 5) << c.booster << ": three stocked, two granted, none spent";
        EXPECT_EQ(lines[0]["selected"], "NONE") << c.booster;
        EXPECT_TRUE(lines[0]["tutorial"].is_null()) << c.booster << ": the lesson is over";
        EXPECT_EQ(lines[0]["score"].get<int>() > 0, c.scores) << c.booster << ": " << lines[0];
        EXPECT_EQ(lines[1]["moves"], 1) << c.booster;
        EXPECT_EQ(lines.back()["state"], "OVER") << c.booster;
    }
}

TEST(HeadlessPlay, BadArgumentsStopWithAMessageAndExitCode2) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--headless --level 999 --autoplay", "--level wants 0.."},
        {"--headless --level two --autoplay", "--level wants a level index"},
        {"--headless --level -1 --autoplay", "--level wants a level index"},
        {"--headless --level 0 --moves '1,1-3,1'", "not a drag to a neighbouring cell"},
        {"--headless --level 0 --moves '1,1-1,9'", "leaves the board"},
        {"--headless --level 0 --moves '1,1 2,1,'", "is not x1,y1-x2,y2"},
        {"--headless --level 0 --moves '1,9'", "is off the board"},
        {"--headless --level 0 --moves 'hammer hamer'", "\"hamer\" is not a press"},
        {"--headless --level 0 --moves '1,1-2,1x'", "is not x1,y1-x2,y2"},
        {"--headless --level 0 --moves ''", "no moves given"},
        {"--headless --autoplay", "--headless needs --frames"},
        {"--headless --frames 5 --moves '1,1-2,1'", "--moves needs --level"},
        {"--headless --frames 5 --autoplay --scene ScrollDemo", "no --scene"},
        {"--headless --level 0 --autoplay --moves '1,1-2,1'", "one of --moves, --autoplay and --script"},
        {"--headless --level 0 --seed x --autoplay", "--seed wants a number"},
        {"--headless --level 0 --autoplay --continues -1", "--continues wants a count"},
        {"--headless --frames 5 --continues 2", "--continues needs --level"},
    };
    for (const auto& c : cases) {
        support::TempDir dir("floe-app");
        const FloeRun run = Floe(dir, c.args);
        EXPECT_EQ(run.code, 2) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

}  // namespace

namespace {

TEST(HeadlessPlay, TheHudShowsOverTheLevelAndTheLevelGoesOnWhenTheCoinButtonsShopCloses) {
    support::TempDir dir("floe-app");
    const std::string script = (dir.Path() / "hud.txt").string();
    const std::string shot = (dir.Path() / "hud.png").string();
    std::ofstream(script) << "+0 wait PlayOverlay/Pause\n+0 click PlayOverlay/Coin\n+10 screenshot " << shot
                          << "\n+0 click ShopPopup/Close\n+0 wait PlayOverlay/Pause\n";
    const FloeRun run = Floe(dir, "--headless --level 19 --seed 3 --frames 600 --script '" + script + "'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(run.err.find("[Exception]"), std::string::npos) << run.err;
    auto lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["state"], "PLAY");  // paused while the shop was open, then going on
}

}  // namespace
