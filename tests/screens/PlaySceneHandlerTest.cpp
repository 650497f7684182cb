#include "screens/PlaySceneHandler.h"

#include <gtest/gtest.h>

#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/LevelWriter.h"
#include "screenfw/PageManager.h"
#include "support/LevelData.h"
#include "support/TestEngine.h"

namespace {

class PlaySceneHandlerTest : public support::LevelDataTest {
  protected:
    void SetUp() override {
        LevelDataTest::SetUp();
        WriteAsset("Data.Root.bin", LevelWriter::Write(*support::MakeRoot({3, 2})));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
    }
};

TEST_F(PlaySceneHandlerTest, FindsALevelByKeyAcrossThemesAsACopy) {
    auto level = PlaySceneHandler::FindLevel("Level_1_1");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->key, "Level_1_1");
    EXPECT_NE(level.get(), Root::Data()->ThemeAt(1)->LevelAt(1)) << "a copy for play";
    EXPECT_EQ(PlaySceneHandler::FindLevel("Level_9_9"), nullptr);
}

TEST_F(PlaySceneHandlerTest, AParameterWithoutAKnownLevelLeavesTheBoardAlone) {
    floe_test::TestEngine env;
    auto object = engine::GameObject::Create("PlayScene");
    auto* page = object->AddComponent<PlaySceneHandler>();
    for (const engine::Value& param :
         {engine::Value(), engine::Value(engine::Value::Array{}),
          engine::Value(engine::Value::Array{"Level_7_0"}),
          engine::Value(engine::Value::Array{3, engine::Value::Array{true, false, false}})}) {
        page->OnWillEnter(param);
        page->OnDidEnter(param);
        EXPECT_EQ(page->CurrentLevel(), nullptr) << param.ToText();
    }
}

}  // namespace
