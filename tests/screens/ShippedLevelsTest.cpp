// Every shipped level of both data sets can be won: the hint-driven player of the "Play" scene
// clears it in at least one of a few seeds, and every game it plays ends (no level hangs its turn).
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
#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "screens/Function.h"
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

class ShippedLevelsTest : public ::testing::TestWithParam<ShippedLevel> {
  protected:
    ShippedLevelsTest() {
        engine::Preferences::Install(nullptr);
        Larkspire::Diagnostics::Debugger::SetDebuggerInstance(
            std::make_shared<Larkspire::Diagnostics::DebuggerInstance>());
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
        engine::Screen::SetResolution(540, 960);
        PlayScene::Register();
        gameOver = SLFRelay::OnGameOver.Subscribe([this](bool won, int, int) { cleared = cleared || won; });
    }
    ~ShippedLevelsTest() override {
        SLFUtils::GM(nullptr);
        Function::ResetScale();
    }

    std::unique_ptr<engine::Engine> engine;
    engine::Subscription gameOver;
    bool cleared = false;
};

TEST_P(ShippedLevelsTest, TheHintPlayerClearsItInOneOfAFewSeeds) {
    const ShippedLevel& shipped = GetParam();
    Root::SetPostfix(shipped.set);
    Root::Reload();
    std::shared_ptr<Data::Root> root = Root::Data();
    ASSERT_NE(root, nullptr);
    root->Initialize();
    Data::Theme* theme = root->ThemeAt(0);
    ASSERT_NE(theme, nullptr);
    Data::Level* level = theme->LevelAt(shipped.index);
    ASSERT_NE(level, nullptr);
    for (uint32_t seed = 1; seed <= kSeeds && !cleared; ++seed) {
        PlayScene::Setup setup;
        setup.level = std::make_shared<Data::Level>(level->CopyForPlay());
        setup.seed = seed;
        setup.mode = PlayDriver::Mode::Autoplay;
        PlayScene::Configure(std::move(setup));
        engine->LoadScene(PlayScene::kName);
        PlayDriver* driver = PlayScene::Driver();
        ASSERT_NE(driver, nullptr);
        int frames = 0;
        for (; frames < kFrameCap && !driver->Finished(); ++frames) engine->StepFrames(1);
        ASSERT_TRUE(driver->Ended()) << *level->key << " seed " << seed << " never ended";
    }
    EXPECT_TRUE(cleared) << *level->key << " (" << shipped.set << ") lost with every seed 1.." << kSeeds;
}

INSTANTIATE_TEST_SUITE_P(Theme01, ShippedLevelsTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "%s_level%02d", info.param.set.c_str(),
                                           info.param.index + 1);
                             return std::string(name);
                         });

}  // namespace
