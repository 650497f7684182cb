#pragma once
// The play page on a board of its own: level data of two themes written for the test, the real
// "PlayScene" page beside journal pages "LevelScene" and "LevelEditorScene", and small popups under the game's names that
// remember what they were opened with and close with whatever a test tells them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "leveldata/ContextPool.h"
#include "leveldata/DataContainer.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/Level.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/ResourceFileSystem.h"
#include "leveldata/Theme.h"
#include "screenfw/PageManager.h"
#include "screenfw/PageParent.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "screenfw/ScreenFixture.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlaySceneHandler.h"
#include "screens/TutorialHandler.h"
#include "support/BoardFixture.h"
#include "support/LevelData.h"

namespace play_test {

inline void ResetScreens() {
    PageManager::Clear();
    PageManager::Transition(nullptr);
    PopupManager::Clear();
    PopupManager::ClearPopups();
    PopupManager::GlobalAnimation(nullptr);
}

// Opened with a parameter, closed by the test.
class ResultPopup : public PopupHandler {
  public:
    static inline std::map<std::string, std::vector<engine::Value>> opened;
    void OnWillEnter(const engine::Value& param) override { opened[gameObject().name()].push_back(param); }
    std::string TypeName() const override { return "ResultPopup"; }
};

inline const std::vector<std::string> kPopupNames = {
    "StartPopup",     "PausePopup",      "QuitPopup",       "ContinuePopup",    "FailPopup",
    "ClearPopup",     "DailyWheelPopup", "BundleItemPopup", "UnlockQuestPopup", "PiggyBankPopup",
    "StarChestPopup", "AddHeartPopup",   "ReadyPopup",      "AddBoosterPopup"};

class PlayPageTest : public support::BoardTest {
  protected:
    PlayPageTest() {
        ResetScreens();
        ResultPopup::opened.clear();
        const std::filesystem::path source = std::filesystem::path(FLOE_ASSETS_DIR);
        for (const char* folder : {"settings", "ui"})
            std::filesystem::copy(source / folder, assets.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        engine::Resources::SetRoot(assets.Path());
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        ScreenTrace::SetSink([this](const std::string& line) { trace.push_back(line); });
    }
    ~PlayPageTest() override {
        ScreenTrace::SetSink(nullptr);
        ResetScreens();
        PlaySceneHandler::OnAchieveQuest = nullptr;
        JsonFileSystem::SetFileSystem(nullptr);
        Root::SetPostfix("");
        engine::Resources::ResetRoot();
    }

    // Level data of those theme sizes (levels "Level_<t>_<i>"), adjusted before it is written.
    void WriteLevels(const std::vector<int>& sizes,
                     const std::function<void(Data::Root&)>& adjust = nullptr) {
        auto root = support::MakeRoot(sizes);
        if (adjust) adjust(*root);
        support::WriteFile(assets.Path() / "Data.Root.bin", LevelWriter::Write(*root));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
    }

    // The pages and popups, the page wired to the board; call once the level data is written.
    void BuildScreens() {
        GM();
        auto pages = engine::GameObject::Create("Pages");
        pagesRoot = pages.get();
        pages->SetActive(false);
        engine::GameObject::Create("LevelScene", pages.get())->AddComponent<screen_test::JournalPage>();
        engine::GameObject::Create("LevelEditorScene", pages.get())->AddComponent<screen_test::JournalPage>();
        auto playObject = engine::GameObject::Create("PlayScene", pages.get());
        page = playObject->AddComponent<PlaySceneHandler>();
        page->gm = engine::Ref<GameManager>(gm);
        page->overlay = gm->playOverlayHandler;
        words = engine::GameObject::Create("WordRoot", playObject.get()).get();
        page->wordTextRoot = engine::Ref<engine::GameObject>(words);
        tap = engine::GameObject::Create("TapToSkip", playObject.get()).get();
        page->tapToSkip = engine::Ref<engine::GameObject>(tap);
        gm->playScenehandler = engine::Ref<PlaySceneHandler>(page);
        if (!gm->tutorialHandler)
            gm->tutorialHandler = engine::Ref<TutorialHandler>(playObject->AddComponent<TutorialHandler>());
        pages->AddComponent<PageParent>();
        pages->SetActive(true);
        auto popups = engine::GameObject::Create("Popups");
        popupsRoot = popups.get();
        popups->SetActive(false);
        for (const std::string& name : kPopupNames)
            engine::GameObject::Create(name, popups.get())->AddComponent<ResultPopup>();
        popups->AddComponent<PopupParent>();
        popups->SetActive(true);
    }

    // Fresh screens for the next round of a test: the old ones are gone, with their listeners.
    void Rebuild() {
        ResetScreens();
        for (engine::GameObject* root : {pagesRoot, popupsRoot})
            if (root) engine::GameObject::Destroy(root);
        Frames(1);
        ResultPopup::opened.clear();
        BuildScreens();
    }

    // Enters the play page on the level with the flags (none: no booster) and closes the start
    // popup: the game is in PLAY.
    void Enter(const std::string& key, const engine::Value& flags = engine::Value(), bool start = true) {
        PageManager::Change("PlayScene", engine::Value::Array{key, flags});
        Frames(2);
        if (!start) return;
        ASSERT_EQ(Top(), "StartPopup");
        PopupManager::Close();
        Frames(1);
        ASSERT_EQ(gm->State(), SLF_GAMESTATE::PLAY);
    }

    std::string Top() {
        PopupHandler* top = PopupManager::CurrentPopup();
        return top ? top->GetName() : "";
    }
    // Closes the top popup with the result and lets the page react.
    void Answer(const std::string& expectedTop, const engine::Value& result) {
        ASSERT_EQ(Top(), expectedTop);
        PopupManager::Close(result);
        Frames(2);
    }
    std::string PageName() {
        PageHandler* current = PageManager::CurrentPage();
        return current ? current->GetName() : "";
    }
    // The game ends as the board would end it.
    void Lose(GAMEOVER_REASON reason = GAMEOVER_REASON::MOVE, int score = 700) {
        gm->EndGame(reason);
        gm->GameoverReason = reason;
        SLFRelay::FireOnGameOver(false, 0, score);
    }
    void Win(int grade, int score) {
        gm->EndGame(GAMEOVER_REASON::NONE);
        SLFRelay::FireOnGameOver(true, grade, score);
        Frames(2);
    }
    Data::Level& LevelAt(int theme, int index) { return *Root::Data()->ThemeAt(theme)->LevelAt(index); }

    support::TempDir assets{"floe-playpage-assets"};
    PlaySceneHandler* page = nullptr;
    engine::GameObject* pagesRoot = nullptr;
    engine::GameObject* popupsRoot = nullptr;
    engine::GameObject* words = nullptr;
    engine::GameObject* tap = nullptr;
    std::vector<std::string> trace;
};

}  // namespace play_test
