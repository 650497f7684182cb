// The daily wheel through the built game: a returning start with 20 cleared levels opens it on the
// map, its stop gives one slot's reward and stores the local day; a second start that day opens
// no wheel, the next local day one opens again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/SqlitePreferences.h"
#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, int> Wallet(const fs::path& data) {
    auto prefs = engine::SqlitePreferences::Open(data / "preferences.db");
    const auto pairs = nlohmann::json::parse(prefs->GetString("wallet_inventory", "[]"));
    std::map<std::string, int> counts;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        counts[pairs[i].get<std::string>()] = pairs[i + 1].get<int>();
    return counts;
}

TEST(DailyWheelRun, OnceALocalDayFromTheMap) {
    support::TempDir dir("floe-wheel");
    const fs::path data = dir / "data";
    // A first start plays level 1; the starts after it are a returning player's, on the map.
    ASSERT_EQ(support::RunFloe(dir.Path(), data, "--headless --frames 240").code, 0);
    {
        auto prefs = engine::SqlitePreferences::Open(data / "preferences.db");
        prefs->SetString("GameData", R"({"TotalClearedLevelCount":20})");
        ASSERT_TRUE(prefs->Save());
    }
    const auto before = Wallet(data);

    // 10:00 UTC is 19:00 on 10 March at +09:00; local midnight comes at 15:00 UTC.
    const fs::path script = dir / "spin.txt";
    std::ofstream(script) << "+1 wait DailyWheelPopup/Stop\n+1 click DailyWheelPopup/Stop\n+14s screenshot "
                          << (dir / "map.png").string() << "\n";
    const support::FloeRun spin = support::RunFloe(
        dir.Path(), data,
        "--headless --now 2026-03-10T10:00:00Z --tz +09:00 --script '" + script.string() + "'");
    ASSERT_EQ(spin.code, 0) << spin.err;
    EXPECT_NE(spin.err.find("popup DailyWheelPopup open"), std::string::npos) << spin.err;
    EXPECT_NE(spin.err.find("popup DailyWheelPopup closed null"), std::string::npos) << spin.err;
    {
        auto prefs = engine::SqlitePreferences::Open(data / "preferences.db");
        EXPECT_EQ(prefs->GetString("DAILY_REWARD_KEY", ""), "03/10/2026 00:00:00");
    }
    // One slot's reward: 50 coins, or one of a booster or an item (lives refill on their own).
    int changed = 0;
    const auto after = Wallet(data);
    for (const char* id : {"horizontal", "hammer", "booster_line", "coin", "booster_bomb", "swipe",
                           "vertical", "booster_rainbow"}) {
        const int gained = after.at(id) - before.at(id);
        if (gained == 0) continue;
        ++changed;
        EXPECT_EQ(gained, std::string(id) == "coin" ? 50 : 1) << id;
    }
    EXPECT_EQ(changed, 1);

    struct Case {
        const char* now;
        bool opens;
    };
    for (const Case& c : {Case{"2026-03-10T14:59:00Z", false}, Case{"2026-03-10T15:00:01Z", true}}) {
        const support::FloeRun run = support::RunFloe(
            dir.Path(), data, std::string("--headless --frames 400 --tz +09:00 --now ") + c.now);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("page LevelScene"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("popup DailyWheelPopup open") != std::string::npos, c.opens) << c.now << "\n"
                                                                                            << run.err;
    }
}

}  // namespace
