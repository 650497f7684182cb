#include "screens/ItemHandler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "leveldata/DataContainer.h"
#include "leveldata/LevelWriter.h"
#include "support/LevelData.h"
#include "support/TestEngine.h"

namespace {

class ItemHandlerTest : public support::LevelDataTest {
  protected:
    void SetUp() override {
        LevelDataTest::SetUp();
        WriteAsset("Data.Root.bin", LevelWriter::Write(*support::MakeRoot({2})));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
    }
};

TEST_F(ItemHandlerTest, UnlockLevelsAndSavedFlagsByBooster) {
    const std::pair<GAME_ITEM, int> levels[] = {{GAME_ITEM::HAMMER, 8},         {GAME_ITEM::SWIPE, 11},
                                                {GAME_ITEM::VERTICAL, 14},      {GAME_ITEM::HORIZONTAL, 18},
                                                {GAME_ITEM::BOMB, 20},          {GAME_ITEM::NONE, -1},
                                                {static_cast<GAME_ITEM>(9), -1}};
    for (auto [item, level] : levels) EXPECT_EQ(ItemHandler::GetItemUnlockLevel(item), level);
    Root::Data()->gameData->record().itemUnlocked = {false, true, false, false, false};
    EXPECT_FALSE(ItemHandler::IsUnlocked(GAME_ITEM::HAMMER));
    EXPECT_TRUE(ItemHandler::IsUnlocked(1));
    EXPECT_FALSE(ItemHandler::IsUnlocked(GAME_ITEM::NONE));
}

TEST_F(ItemHandlerTest, InUseOnlyWhileABoosterIsArmedAndUnspent) {
    floe_test::TestEngine env;
    auto* bar = engine::GameObject::Create("ItemHandler")->AddComponent<ItemHandler>();
    EXPECT_FALSE(ItemHandler::IsUsing()) << "idle";
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    EXPECT_TRUE(ItemHandler::IsUsing());
    ItemHandler::possible2useItem = false;
    EXPECT_FALSE(ItemHandler::IsUsing()) << "spent, playing out";
    ItemHandler::possible2useItem = true;
}

}  // namespace
