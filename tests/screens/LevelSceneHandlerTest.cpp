#include "screens/LevelSceneHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Resources.h"
#include "leveldata/ContextPool.h"
#include "leveldata/DataContainer.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/ResourceFileSystem.h"
#include "metagame/Wallet.h"
#include "screenfw/ScreenFixture.h"
#include "support/LevelData.h"

namespace {

using Wallet = Larkspire::Wallet;

class LevelSceneHandlerTest : public screen_test::ScreenTest {
  protected:
    LevelSceneHandlerTest() {
        std::filesystem::create_directories(assets.Path() / "settings");
        std::filesystem::copy_file(std::filesystem::path(FLOE_ASSETS_DIR) / "settings" / "WalletStandIn.json",
                                   assets.Path() / "settings" / "WalletStandIn.json");
        engine::Resources::SetRoot(assets.Path());
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        support::WriteFile(assets.Path() / "Data.Root.bin", LevelWriter::Write(*support::MakeRoot({4, 3})));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
        auto pages = engine::GameObject::Create("Pages");
        pages->SetActive(false);
        auto object = engine::GameObject::Create("LevelScene", pages.get());
        map = object->AddComponent<LevelSceneHandler>();
        button = engine::GameObject::Create("Level1", object.get()).get();
        map->levelButton = engine::Ref<engine::GameObject>(button);
        engine::GameObject::Create("PlayScene", pages.get())->AddComponent<screen_test::JournalPage>();
        pages->AddComponent<PageParent>();
        pages->SetActive(true);
        Popups({"ReadyPopup", "AddHeartPopup"});
    }
    ~LevelSceneHandlerTest() override {
        JsonFileSystem::SetFileSystem(nullptr);
        engine::Resources::ResetRoot();
    }
    void Cleared(int count) { Root::Data()->gameData->record().TotalClearedLevelCount = count; }

    support::TempDir assets{"floe-levelscene-assets"};
    LevelSceneHandler* map = nullptr;
    engine::GameObject* button = nullptr;
};

TEST_F(LevelSceneHandlerTest, TheButtonIsNamedAfterTheNextLevelOfTheFirstTheme) {
    for (auto [cleared, name] : {std::pair{0, "Level1"}, std::pair{2, "Level3"}, std::pair{9, "Level4"}}) {
        Cleared(cleared);
        PageManager::Change("LevelScene", "nextlevel");
        Frames(1);
        EXPECT_EQ(button->name(), name) << cleared;
        EXPECT_EQ(map->EnteredVerb(), "nextlevel");
    }
}

TEST_F(LevelSceneHandlerTest, PlayFromTheReadyPopupSpendsALifeAndEntersTheLevel) {
    Cleared(1);
    PageManager::Change("LevelScene");
    Frames(1);
    const int hearts = Wallet::GetItemCount("heart");
    map->OnClickLevel();
    Frames(1);
    ASSERT_EQ(Top(), "ReadyPopup");
    EXPECT_NE(std::find_if(screen_test::journal.begin(), screen_test::journal.end(),
                           [](const std::string& l) { return l.starts_with("ReadyPopup:WillEnter(1)"); }),
              screen_test::journal.end());
    PopupManager::Close(engine::Value::Array{"close", engine::Value()});
    Frames(1);
    EXPECT_EQ(Wallet::GetItemCount("heart"), hearts) << "closed: nothing spent";
    map->OnClickLevel();
    Frames(1);
    PopupManager::Close(engine::Value::Array{"play", engine::Value::Array{true, false, false}});
    Frames(1);
    EXPECT_EQ(Page(), "PlayScene");
    EXPECT_EQ(Wallet::GetItemCount("heart"), hearts - 1);
    EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                           [](const std::string& line) {
                               return line.ends_with(" page PlayScene [\"Level_0_1\",[true,false,false]]");
                           }),
              trace.end());
}

TEST_F(LevelSceneHandlerTest, WithoutALifeTheRefillPopupOpensAndADroppedChangeCostsNothing) {
    PageManager::Change("LevelScene");
    Frames(1);
    Wallet::Use("heart", Wallet::GetItemCount("heart"));
    map->OnClickLevel();
    Frames(1);
    EXPECT_EQ(Top(), "AddHeartPopup");
    PopupManager::Close();
    Frames(1);
    Wallet::Gain("heart", 1);
    // A page change already running drops the play page's: the life stays.
    PageManager::Transition(std::make_shared<screen_test::FramesTransition>());
    PageManager::Change("LevelScene");
    map->OnCloseReadyPopup(0, engine::Value::Array{"play", engine::Value()});
    EXPECT_EQ(Wallet::GetItemCount("heart"), 1);
}

}  // namespace
