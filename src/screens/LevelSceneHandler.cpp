#include "screens/LevelSceneHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "metagame/HeartSystem.h"
#include "metagame/Wallet.h"
#include "platform/Debugger.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"

int LevelSceneHandler::NextLevelIndex() {
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    if (!theme || theme->LevelCount() == 0) return -1;
    const int cleared = root->gameData ? root->gameData->record().TotalClearedLevelCount : 0;
    return std::clamp(cleared, 0, theme->LevelCount() - 1);
}

void LevelSceneHandler::OnWillEnter(const engine::Value& param) {
    enteredVerb = param.AsString().value_or("");
    if (engine::Text* t = title.get_if()) t->text = "floe";
    if (engine::Text* t = nextLevel.get_if()) t->text = enteredVerb;
    const int index = NextLevelIndex();
    const std::string name = "Level" + std::to_string(index + 1);
    if (engine::GameObject* button = levelButton.get_if()) {
        button->SetName(name);
        button->SetActive(index >= 0);
    }
    if (engine::Text* t = levelButtonText.get_if()) t->text = "Level " + std::to_string(index + 1);
}

void LevelSceneHandler::OnClickLevel() {
    const int index = NextLevelIndex();
    // No level in the list: nothing to play.
    if (index < 0 || PageManager::IsChanging()) return;
    if (Larkspire::Wallet::GetItemCount("heart") <= 0 && !HeartSystem::Instance().IsInfinite()) {
        PopupManager::Show("AddHeartPopup");
        return;
    }
    engine::Ref<LevelSceneHandler> self(this);
    PopupManager::Show("ReadyPopup", index, [self, index](const engine::Value& result) {
        if (LevelSceneHandler* page = self.get_if()) page->OnCloseReadyPopup(index, result);
    });
}

void LevelSceneHandler::OnCloseReadyPopup(int index, const engine::Value& result) {
    auto items = result.AsArray();
    if (!items || items->empty() || (*items)[0].AsString() != "play") return;
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    Data::Level* level = theme ? theme->LevelAt(index) : nullptr;
    if (!level) return;
    const engine::Value flags = items->size() > 1 ? (*items)[1] : engine::Value();
    // A change asked for while another runs is dropped.
    if (PageManager::IsChanging()) return;
    PageManager::Change("PlayScene", engine::Value::Array{level->key.value_or(""), flags});
    // The life goes only with a change that was taken: a dropped change would cost a life for nothing.
    if (PageManager::IsChanging() ||
        (PageManager::CurrentPage() && PageManager::CurrentPage()->GetName() == "PlayScene"))
        HeartSystem::Instance().UseHeart();
}
