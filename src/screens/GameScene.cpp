#include "screens/GameScene.h"

#include "board/BoardScene.h"
#include "board/BoardTemplates.h"
#include "board/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screenfw/OverlayParent.h"
#include "screenfw/PageParent.h"
#include "screenfw/PopupParent.h"
#include "screens/ClearAnimationHandler.h"
#include "screens/Director.h"
#include "screens/Function.h"
#include "screens/LevelSceneHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlaySceneHandler.h"
#include "screens/play/PlayOverlayView.h"
#include "screens/popups/GamePopups.h"

namespace {

// A screen-space canvas on the 768-wide reference layout.
engine::GameObject* CanvasObject(const char* name, engine::Transform* parent, int sortingOrder) {
    auto object = engine::GameObject::Create(name, parent);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    object->AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object.get();
}

engine::Text* Label(const char* name, engine::Transform* parent, engine::Vector2 at, float size,
                    std::string text) {
    auto object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {700, size * 1.5f};
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

}  // namespace

void GameScene::Register() {
    engine::Engine::RegisterScene(kName, Build);
}

void GameScene::Build(engine::Scene&) {
    engine::Engine::Get().System<engine::InputSystem>();
    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 6.4f;

    // The second analytics service's object; the director keeps it across scene loads.
    auto gameStats = engine::GameObject::Create("gameStats");

    // The view templates before the director warms the pool with them.
    BoardTemplates::RegisterAll();
    // The director next: its creation loads the level data the pages and the board read.
    auto directorObject = engine::GameObject::Create("Director");
    directorObject->SetActive(false);
    auto* director = directorObject->AddComponent<Director>();
    director->gameStats = engine::Ref<engine::GameObject>(gameStats.get());
    directorObject->SetActive(true);

    // The board lays its cells out at its creation: the scales first (the director's start sets
    // the same values again).
    Function::InitScale();
    BoardScene board = BoardScene::Create();
    board.gm->LoadTuning();
    ClearAnimationHandler::CreateParent();

    // Pages: each a hidden child of the page parent, registered as the parent wakes.
    engine::GameObject* pageCanvas = CanvasObject("PageCanvas", nullptr, 0);
    auto pages = engine::GameObject::Create("Pages", &pageCanvas->transform());
    pages->SetActive(false);
    pages->AddComponent<engine::RectTransform>()->Stretch();

    auto levelPage = engine::GameObject::Create("LevelScene", pages.get());
    levelPage->AddComponent<engine::RectTransform>()->Stretch();
    auto* level = levelPage->AddComponent<LevelSceneHandler>();
    level->title = engine::Ref<engine::Text>(Label("Title", &levelPage->transform(), {0, 300}, 120, "floe"));
    level->nextLevel = engine::Ref<engine::Text>(Label("NextLevel", &levelPage->transform(), {0, 0}, 64, ""));

    auto playPage = engine::GameObject::Create("PlayScene", pages.get());
    playPage->AddComponent<engine::RectTransform>()->Stretch();
    auto* play = playPage->AddComponent<PlaySceneHandler>();
    play->gm = engine::Ref<GameManager>(board.gm);
    play->overlay = engine::Ref<PlayOverlayHandler>(board.overlay);
    board.gm->playScenehandler = engine::Ref<PlaySceneHandler>(play);
    pages->AddComponent<PageParent>();
    pages->SetActive(true);

    engine::GameObject* overlayCanvas = CanvasObject("OverlayCanvas", nullptr, 10);
    auto overlays = engine::GameObject::Create("Overlays", &overlayCanvas->transform());
    overlays->SetActive(false);
    overlays->AddComponent<engine::RectTransform>()->Stretch();
    // The HUD of the play page, in place of the board's bare goal list.
    if (PlayOverlayHandler* hud = PlayOverlayView::Create(*board.gm, board.items, &overlays->transform()))
        play->overlay = engine::Ref<PlayOverlayHandler>(hud);
    overlays->AddComponent<OverlayParent>();
    overlays->SetActive(true);

    engine::GameObject* popupCanvas = CanvasObject("PopupCanvas", nullptr, 20);
    auto popups = engine::GameObject::Create("Popups", &popupCanvas->transform());
    popups->SetActive(false);
    popups->AddComponent<engine::RectTransform>()->Stretch();
    GamePopups::BuildAll(popups->transform());
    popups->AddComponent<PopupParent>();
    popups->SetActive(true);
}
