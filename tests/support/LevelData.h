#pragma once
// Level data for tests: small valid records built in code, and a fixture that gives each test its
// own data folder, assets folder, memory preferences and a clean storage hook.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "leveldata/ContextPool.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/ResourceFileSystem.h"
#include "leveldata/Root.h"
#include "sdk/device/Device.h"
#include "support/TempDir.h"

namespace support {

// One basic cell with a normal piece whose colour comes from the bag.
inline Data::BoardData PlainCell() {
    Data::BoardData cell;
    cell.entityDatas.emplace();
    cell.entityDatas->push_back({0, 0, false, std::string(R"({"s":1,"c":0})")});
    cell.entityDatas->push_back({4, 0, true, std::string(R"({"s":1,"c":0})")});
    return cell;
}

// A level levelc accepts: 81 plain cells, three scores, six weights, one colour goal.
inline std::shared_ptr<Data::Level> MakeLevel(const std::string& key, int moves = 20) {
    auto level = std::make_shared<Data::Level>();
    level->key = key;
    level->allowedMoves = moves;
    level->scoreToReach = std::vector<int>{1000, 2000, 3000};
    level->easyProbability = level->normalProbability = level->hardProbability =
        std::vector<int>{10, 10, 10, 10, 0, 0};
    level->boardDatas = std::vector<Data::BoardData>(Data::Level::kBoardCells, PlainCell());
    level->missionDatas = std::vector<Data::MissionData>{{0, 1, 12}};
    return level;
}

// Themes "Theme_<t>" of the given sizes, levels "Level_<t>_<i>", one episode per theme taking all
// of its levels, and the game data "GameData".
inline std::shared_ptr<Data::Root> MakeRoot(const std::vector<int>& levelsPerTheme) {
    auto root = std::make_shared<Data::Root>();
    root->gameData = std::make_shared<Data::GameData>();
    root->gameData->key = "GameData";
    root->themes.emplace();
    for (size_t t = 0; t < levelsPerTheme.size(); ++t) {
        auto theme = std::make_shared<Data::Theme>();
        theme->key = "Theme_" + std::to_string(t);
        theme->id = "theme" + std::to_string(t);
        theme->name = "Theme " + std::to_string(t);
        theme->levels.emplace();
        for (int i = 0; i < levelsPerTheme[t]; ++i)
            theme->levels->push_back(MakeLevel("Level_" + std::to_string(t) + "_" + std::to_string(i)));
        auto episode = std::make_shared<Data::Episode>();
        episode->key = "Episode_" + std::to_string(t);
        episode->count = std::to_string(levelsPerTheme[t]);
        theme->episodes = std::vector<std::shared_ptr<Data::Episode>>{episode};
        root->themes->push_back(theme);
    }
    return root;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LevelDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DataFolder::SetPath(dir.Path() / "data");
        engine::Resources::SetRoot(dir.Path() / "assets");
        std::filesystem::create_directories(dir.Path() / "assets");
        engine::Preferences::Install(nullptr);
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        sdk::Device::SetAdvertisingIdSetting(std::nullopt);
    }
    void TearDown() override {
        JsonFileSystem::SetFileSystem(nullptr);
        engine::Preferences::Install(nullptr);
        engine::Resources::ResetRoot();
        engine::DataFolder::Reset();
        sdk::Device::SetAdvertisingIdSetting(std::nullopt);
    }

    void WriteAsset(const std::string& name, const std::string& bytes) {
        WriteFile(dir.Path() / "assets" / name, bytes);
    }

    TempDir dir{"floe-level"};
    engine::LogCapture log;
};

}  // namespace support
