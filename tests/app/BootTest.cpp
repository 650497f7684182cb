// The built game boots through the loading screen to the right first page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ScreenLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("screen: ", 0) == 0) lines.push_back(line);
    return lines;
}

// One headless run on the data folder; answers the screen trace.
std::vector<std::string> Boot(const support::TempDir& dir, const fs::path& data, const std::string& events) {
    const fs::path script = dir / "boot.txt";
    std::ofstream(script) << events;
    const fs::path err = dir / "err";
    const std::string command = std::string("'") + FLOE_BINARY + "' --headless --frames 240 --data-dir '" +
                                data.string() + "' --script '" + script.string() + "' >/dev/null 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return ScreenLines(err);
}

TEST(Boot, FirstRunPlaysLevelOneAndTheNextRunOpensTheMap) {
    support::TempDir dir("floe-boot");
    const fs::path data = dir / "data";
    // The boot script players and docs use: the loading screen, then the first level's HUD.
    const auto first = Boot(dir, data,
                            "60 screenshot " + (dir / "loading.png").string() + "\n+0 wait PlayOverlay/Pause\n+10 screenshot " +
                                (dir / "level.png").string() + "\n");
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], "screen: frame 0 scene Loading");
    EXPECT_EQ(first[1].substr(first[1].rfind(' ')), " Play");
    EXPECT_EQ(first[2].substr(first[2].find(" overlay")), " overlay PlayOverlay shown");
    EXPECT_NE(first[3].find(" page PlayScene [\"Level_0001\",[false,false,false]]"), std::string::npos)
        << first[3];
    EXPECT_NE(first[4].find(" popup StartPopup open"), std::string::npos) << first[4];
    EXPECT_TRUE(fs::exists(dir / "loading.png"));
    EXPECT_TRUE(fs::exists(dir / "level.png"));
    const auto second = Boot(dir, data, "+0 wait Pages\n");
    // The map shows its bar as it enters.
    ASSERT_EQ(second.size(), 4u);
    EXPECT_NE(second[2].find(" overlay LevelOverlay shown"), std::string::npos) << second[2];
    EXPECT_NE(second[3].find(" page LevelScene null"), std::string::npos) << second[3];
}

}  // namespace
