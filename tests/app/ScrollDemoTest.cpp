// The built floe binary in the ScrollDemo scene, played headless from its script: the screenshots
// are written and every state line on standard output keeps the list's books.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"

namespace {

TEST(ScrollDemo, TheScriptPullsSetsTheMiddleAndFlingsWithFewCellsAlive) {
    support::TempDir dir{"floe-scroll-demo"};
    const std::string out = (dir.Path() / "out").string();
    const std::string command = "cd '" + dir.Path().string() + "' && '" + FLOE_BINARY + "' --data-dir '" +
                                dir.Path().string() + "/data' --headless --scene ScrollDemo --script '" +
                                FLOE_FIXTURES_DIR + "/ui/ScrollDemo.txt' >'" + out + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // Stops the test here on a failed run, before its output is parsed as JSON.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* png : {"top.png", "middle.png", "fling.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / png)) << png;

    std::ifstream in(out);
    int lines = 0;
    // The start values make missing data fail: lowest stays 0 unless some y is negative, and
    // middle stays at -1, far from 0.5, if no line for frame 80 comes.
    double lowest = 0, middle = -1;
    nlohmann::json last;
    for (std::string text; std::getline(in, text); ++lines) {
        nlohmann::json line = nlohmann::json::parse(text);
        // The live cells cover the half-open range from first to end: with first 500 and end 512,
        // alive must be 12. The next check counts the same cells another way, as those created
        // less those released, so a cell that leaks or is released twice shows up.
        EXPECT_EQ(line["end"].get<int>() - line["first"].get<int>(), line["alive"].get<int>()) << text;
        EXPECT_EQ(line["created"].get<int>() - line["released"].get<int>(), line["alive"].get<int>()) << text;
        EXPECT_LE(line["alive"].get<int>(), 20) << text;
        lowest = std::min(lowest, line["y"].get<double>());
        // Tied to the timing in ScrollDemo.txt: the jump to the middle has to be in place by frame
        // 80.
        if (line["frame"] == 80) middle = line["normalized"].get<double>();
        last = line;
    }
    EXPECT_GT(lines, 30);
    EXPECT_LT(lowest, -50) << "the pull past the top";
    EXPECT_NEAR(middle, 0.5, 0.01) << "key M";
    EXPECT_GT(last["first"].get<int>(), 500) << "the fling went on from the middle";
    EXPECT_EQ(last["vy"].get<double>(), 0) << "and stopped";
}

}  // namespace
