// The shop through the built game: a player with 30 cleared levels buys the starter bundle from its
// card through the simulated store's sheet; the bundle lands in the wallet and the card goes.
#include <gtest/gtest.h>

#include <cstdio>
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

TEST(ShopRun, TheStarterCardSellsItsBundleThroughTheStoreSheetOnce) {
    support::TempDir dir("floe-shop");
    const fs::path data = dir / "data";
    ASSERT_EQ(support::RunFloe(dir.Path(), data, "--headless --frames 240").code, 0);
    {
        auto prefs = engine::SqlitePreferences::Open(data / "preferences.db");
        char key[16];
        for (int level = 1; level <= 30; ++level) {
            std::snprintf(key, sizeof key, "Level_%04d", level);
            prefs->SetString(key, R"({"Grade":1,"Score":1000,"Cleared":true})");
        }
        // A spin already taken today keeps the daily wheel off the map.
        prefs->SetString("DAILY_REWARD_KEY", "12/31/2099 00:00:00");
        ASSERT_TRUE(prefs->Save());
    }
    const auto before = Wallet(data);

    const fs::path script = dir / "buy.txt";
    std::ofstream(script) << "+1 click ShopPopup/starter/BtnBuy\n+1 click StoreSheet/Buy\n"
                             "+1 wait AlertPopup\n+60 click AlertPopup/Close\n+60 wait ShopPopup/Close\n";
    const support::FloeRun run = support::RunFloe(
        dir.Path(), data, "--headless --popup ShopPopup --script '" + script.string() + "' --frames 1500");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("popup AlertPopup open"), std::string::npos) << run.err;
    const auto after = Wallet(data);
    EXPECT_EQ(after.at("starter_pkg"), 1);
    EXPECT_EQ(after.at("coin") - before.at("coin"), 1000);
    EXPECT_EQ(after.at("hammer") - before.at("hammer"), 1);

    // Bought once: the next visit shows no starter card to click.
    std::ofstream(script) << "+1 wait ShopPopup/Close\n+1 click ShopPopup/starter/BtnBuy\n";
    const support::FloeRun again = support::RunFloe(
        dir.Path(), data, "--headless --popup ShopPopup --script '" + script.string() + "' --frames 600");
    EXPECT_EQ(again.code, 1) << again.err;  // the click waits for a card that never shows
    EXPECT_EQ(Wallet(data).at("starter_pkg"), 1);
}

}  // namespace
