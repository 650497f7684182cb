#include "screens/PlaySceneHandler.h"

#include "board/GameManager.h"
#include "engine/render/Camera.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "platform/Debugger.h"
#include "screenfw/OverlayManager.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlayScene.h"

void PlaySceneHandler::ShowClearCharacter(bool isShow) {
    clearCharacterShown = isShow;
    if (isShow) ++clearCharacterShowCount;
}

void PlaySceneHandler::SetBlockerInfos(Data::Level& readied) {
    lastReadiedLevel = &readied;
}

std::shared_ptr<Data::Level> PlaySceneHandler::FindLevel(const std::string& key) {
    auto root = Root::Data();
    if (!root) return nullptr;
    for (int t = 0; Data::Theme* theme = root->ThemeAt(t); ++t)
        for (int i = 0; Data::Level* l = theme->LevelAt(i); ++i)
            if (l->key && *l->key == key) return std::make_shared<Data::Level>(l->CopyForPlay());
    return nullptr;
}

void PlaySceneHandler::OnWillEnter(const engine::Value& param) {
    level.reset();
    boosters.assign(3, false);
    auto items = param.AsArray();
    std::optional<std::string> key = items && !items->empty() ? (*items)[0].AsString() : std::nullopt;
    if (items && items->size() > 1)
        if (auto flags = (*items)[1].AsArray(); flags && flags->size() == 3)
            for (size_t i = 0; i < 3; ++i) boosters[i] = (*flags)[i].AsBool().value_or(false);
    level = key ? FindLevel(*key) : nullptr;
    Larkspire::Diagnostics::Debugger::Assert(level != nullptr,
                                             "PlaySceneHandler : no level " + key.value_or("(none)"));
    if (!level) return;
    // The HUD of the play page: the overlay takes the same parameter.
    if (OverlayManager::Has(kOverlayName)) OverlayManager::Show(kOverlayName, param);
    GameManager* manager = gm.get_if();
    if (!manager) return;
    manager->Reset(level, boosters);
    if (engine::Camera* camera = engine::Camera::main()) PlayScene::FrameBoard(*camera, *manager);
    if (PlayOverlayHandler* goals = overlay.get_if()) goals->UpdateMission(*level);
}

void PlaySceneHandler::OnDidEnter(const engine::Value&) {
    if (GameManager* manager = gm.get_if(); manager && level) manager->StartGame();
}

void PlaySceneHandler::OnWillLeave() {
    if (OverlayManager::IsActive(kOverlayName)) OverlayManager::Close(kOverlayName);
}
