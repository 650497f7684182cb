// The device clock and server time flags of the headless game: --now and --tz set the fixed clock,
// --server-time prints its states, and bad values stop the game with exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

struct FloeRun {
    int code = -1;
    std::string out, err;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

FloeRun Floe(const support::TempDir& dir, const std::string& args) {
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const std::string command = std::string("'") + FLOE_BINARY + "' --data-dir '" + dir.Path().string() +
                                "' " + args + " >'" + out + "' 2>'" + err + "'";
    FloeRun run;
    const int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

TEST(TimeFlags, BadValuesAndAWindowedRunExitWithTwo) {
    support::TempDir dir("floe-flags");
    const char* cases[] = {
        "--headless --frames 1 --now 2024-05-16",
        "--headless --frames 1 --now 2024-05-16T06:00:00",
        "--headless --frames 1 --now 2024-13-16T06:00:00Z",
        "--headless --frames 1 --now 2024-05-16T24:00:00Z",
        "--headless --frames 1 --tz 09:00",
        "--headless --frames 1 --tz +9:00",
        "--headless --frames 1 --tz +14:30",
        "--headless --frames 1 --tz +05:60",
        "--headless --frames 1 --server-time ntp",
        "--frames 1 --now 2024-05-16T06:00:00Z",
        "--frames 1 --tz +01:00",
        "--frames 1 --realtime",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const FloeRun run = Floe(dir, args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("floe: --"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(TimeFlags, WithNowTheServerTimeStaysInvalidAtTheDeviceTime) {
    support::TempDir dir("floe-flags");
    const FloeRun run =
        Floe(dir, "--headless --frames 30 --server-time google --now 2024-05-16T06:00:00Z --tz -05:30");
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json["state"], "Invalid");
    EXPECT_EQ(json["frame"], 1);
    EXPECT_EQ(json["serverTime"].get<std::string>().substr(0, 20), "2024-05-16T06:00:00.");
    EXPECT_FALSE(std::getline(lines, line)) << "one state only, nothing fetched: " << line;
    EXPECT_EQ(run.err.find("Get ServerTime!"), std::string::npos);
}

TEST(TimeFlags, RealtimePacesHeadlessFramesToTheWallClock) {
    support::TempDir dir("floe-flags");
    const auto start = std::chrono::steady_clock::now();
    const FloeRun run = Floe(dir, "--headless --realtime --frames 15");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_GE(seconds, 0.25);  // 15 frames at 60 a second
}

}  // namespace
