// Every shipped level of both data sets can be won: the hint-driven player on the play page of the
// "Play" scene clears it in at least one of a few seeds, and every game it plays ends with its fail
// or clear popup (no level hangs its turn).
// The sweep plays each level on a fixed set of seeds and reads every printed line: each game ends,
// no settled board keeps a run of three, the score never falls and no goal rises.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/UniformRandom.h"
#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "modules/locator/DependencyResolverManager.h"
#include "modules/network/NetworkChecker.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "screens/Director.h"
#include "screens/Function.h"
#include "screens/GameScene.h"
#include "screens/PlayLineCheck.h"
#include "screens/PlayScene.h"

namespace {

// The hint player is weak (it takes the first hint), so the hardest levels need a few tries.
constexpr int kSeeds = 32;
// An hour of game time: far beyond any level's end, so a level that reaches it has hung.
constexpr int kFrameCap = 60 * 60 * 60;

struct ShippedLevel {
    std::string set;
    int index;
};

// The levels as the sources list them; the binary asset holds the same (levelc checks both sets).
std::vector<ShippedLevel> ShippedLevels() {
    std::vector<ShippedLevel> out;
    for (const char* set : {"MASTER", "B"}) {
        const std::filesystem::path theme =
            std::filesystem::path(FLOE_ASSETS_DIR) / "levels" / set / "theme01";
        int count = 0;
        if (std::filesystem::is_directory(theme))
            for (const auto& entry : std::filesystem::directory_iterator(theme))
                if (entry.path().filename().string().rfind("level", 0) == 0) ++count;
        for (int i = 0; i < count; ++i) out.push_back({set, i});
    }
    return out;
}

void PrintTo(const ShippedLevel& level, std::ostream* os) {
    *os << level.set << " level " << level.index + 1;
}

// The games the sweep found bad once, each on its set, level (0-based) and seed.
struct ShippedGame {
    std::string set;
    int index;
    uint32_t seed;
};

void PrintTo(const ShippedGame& game, std::ostream* os) {
    *os << game.set << " level " << game.index << " seed " << game.seed;
}

class ShippedLevelsFixture {
  protected:
    ShippedLevelsFixture() {
        engine::Preferences::Install(nullptr);
        Larkspire::Diagnostics::Debugger::SetDebuggerInstance(
            std::make_shared<Larkspire::Diagnostics::DebuggerInstance>());
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
        engine::Screen::SetResolution(540, 960);
        OrvModule::Network::NetworkChecker::SetProbesAllowed(false);
        GameScene::Register();
        gameOver = SLFRelay::OnGameOver.Subscribe([this](bool won, int, int) { cleared = cleared || won; });
    }
    ~ShippedLevelsFixture() {
        Director::firstLevelIndex.reset();
        PlayScene::Configure({});
        SLFUtils::GM(nullptr);
        Function::ResetScale();
    }

    Data::Level* Load(const std::string& set, int index) {
        // The director chooses the set from the pinned preference.
        Function::DataSet(set);
        levelIndex = index;
        Root::SetPostfix(set);
        Root::Reload();
        std::shared_ptr<Data::Root> root = Root::Data();
        if (!root) return nullptr;
        root->Initialize();
        Data::Theme* theme = root->ThemeAt(0);
        return theme ? theme->LevelAt(index) : nullptr;
    }

    // Plays one game of the loaded level with the hint player, booted as `floe --level` boots;
    // every line it prints goes through `check`. False when it never ended.
    bool Play(Data::Level&, uint32_t seed, PlayLineCheck* check) {
        PlayScene::Setup setup;
        setup.onPage = true;
        setup.mode = PlayDriver::Mode::Autoplay;
        if (check) setup.output = [check](const std::string& line) { check->Line(line); };
        PlayScene::Configure(std::move(setup));
        Director::firstLevelIndex = levelIndex;
        // The page draws the level's seed from the engine's source.
        engine::UniformRandom::Seed(seed);
        engine->LoadScene(GameScene::kName);
        PlayDriver* driver = PlayScene::Driver();
        if (!driver) return false;
        for (int frames = 0; frames < kFrameCap && !driver->Finished(); ++frames) engine->StepFrames(1);
        return driver->Ended();
    }

    // Plays the game through the sweep's checks; the faults found, or "never ended".
    std::string Sweep(Data::Level& level, uint32_t seed) {
        PlayLineCheck check;
        const bool ended = Play(level, seed, &check);
        std::string faults = ended ? "" : "never ended; ";
        for (const std::string& fault : check.Faults()) faults += fault + "; ";
        return faults;
    }

    std::unique_ptr<engine::Engine> engine;
    int levelIndex = 0;
    engine::Subscription gameOver;
    bool cleared = false;
};

class ShippedLevelsTest : public ShippedLevelsFixture, public ::testing::TestWithParam<ShippedLevel> {};
class ShippedGamesTest : public ShippedLevelsFixture, public ::testing::TestWithParam<ShippedGame> {};

// Eight seeds a level keep the whole sweep within the suite's time; scripts/sweep plays any number.
constexpr uint32_t kSweepSeeds = 8;

TEST_P(ShippedLevelsTest, TheHintPlayerClearsItInOneOfAFewSeeds) {
    const ShippedLevel& shipped = GetParam();
    Data::Level* level = Load(shipped.set, shipped.index);
    ASSERT_NE(level, nullptr);
    for (uint32_t seed = 1; seed <= kSeeds && !cleared; ++seed)
        ASSERT_TRUE(Play(*level, seed, nullptr)) << *level->key << " seed " << seed << " never ended";
    EXPECT_TRUE(cleared) << *level->key << " (" << shipped.set << ") lost with every seed 1.." << kSeeds;
}

TEST_P(ShippedLevelsTest, EveryGameOfTheSweepEndsOnSettledBoards) {
    const ShippedLevel& shipped = GetParam();
    Data::Level* level = Load(shipped.set, shipped.index);
    ASSERT_NE(level, nullptr);
    for (uint32_t seed = 1; seed <= kSweepSeeds; ++seed)
        EXPECT_EQ(Sweep(*level, seed), "")
            << shipped.set << " --level " << shipped.index << " --seed " << seed;
}

// Games that froze their board or left runs on it; each failed before its fix.
const ShippedGame kFoundBad[] = {
    {"MASTER", 80, 12}, {"MASTER", 80, 16}, {"MASTER", 80, 17},  // two trailers, one reaching its goal
    {"B", 80, 12},      {"B", 80, 16},      {"B", 80, 17},       //
    {"B", 54, 8},                                                // a brick's successor left in a run
    {"MASTER", 83, 19}, {"B", 84, 14},      {"B", 83, 1},        // the level ended before the last match
};

TEST_P(ShippedGamesTest, EndsOnSettledBoards) {
    const ShippedGame& game = GetParam();
    Data::Level* level = Load(game.set, game.index);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Sweep(*level, game.seed), "");
}

INSTANTIATE_TEST_SUITE_P(FoundBad, ShippedGamesTest, ::testing::ValuesIn(kFoundBad),
                         [](const ::testing::TestParamInfo<ShippedGame>& info) {
                             char name[48];
                             std::snprintf(name, sizeof name, "%s_level%02d_seed%u", info.param.set.c_str(),
                                           info.param.index + 1, info.param.seed);
                             return std::string(name);
                         });

INSTANTIATE_TEST_SUITE_P(Theme01, ShippedLevelsTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "%s_level%02d", info.param.set.c_str(),
                                           info.param.index + 1);
                             return std::string(name);
                         });

}  // namespace
