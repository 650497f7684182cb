// A headless boot starts the social network SDK and reports the app's activation to it (the
// scene "Play" comes at about frame 120).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

TEST(SocialLog, ABootLeavesTheStartAndTheActivation) {
    support::TempDir dir("floe-social-boot");
    const auto data = dir / "data";
    const support::FloeRun run = support::RunFloe(dir.Path(), data, "--headless --frames 160");
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream in(data / "social.log");
    std::vector<std::string> kinds;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        EXPECT_TRUE(j.contains("time")) << line;
        kinds.push_back(j.value("kind", ""));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"start", "activate"}));
}

}  // namespace
