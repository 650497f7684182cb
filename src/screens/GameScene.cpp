#include "screens/GameScene.h"

#include "board/BoardScene.h"
#include "board/BoardTemplates.h"
#include "board/GameManager.h"
#include "editor/LevelEditorSceneHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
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
#include "screens/PlayScene.h"
#include "screens/PlaySceneHandler.h"
#include "screens/map/LevelMapView.h"
#include "screens/map/LobbyAutoplay.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/play/PlayOverlayView.h"
#include "screens/popups/GamePopups.h"
#include "screens/tutorial/TutorialView.h"
#include "services/AdManager.h"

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

engine::Image* FullImage(const char* name, engine::Transform* parent, const char* sprite) {
    auto object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = object->AddComponent<engine::Image>();
    if (sprite) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    return image;
}

// The play page: its background behind the board, the clear character, the tap-to-skip label
// under the board and the root of the praise words.
PlaySceneHandler* BuildPlayPage(engine::GameObject* pages, const BoardScene& board) {
    auto playPage = engine::GameObject::Create("PlayScene", pages);
    auto* pageRect = playPage->AddComponent<engine::RectTransform>();
    pageRect->Stretch();
    auto background = engine::GameObject::Create("Background", &playPage->transform());
    background->AddComponent<engine::RectTransform>()->Stretch();
    auto* backCanvas = background->AddComponent<engine::Canvas>();
    backCanvas->overrideSorting = true;
    backCanvas->sortingLayerName = "Default";
    backCanvas->sortingOrder = -10;
    engine::Image* bg = FullImage("Image", &background->transform(), "bg_play_1");

    auto character = engine::GameObject::Create("ClearCharacter", &playPage->transform());
    auto* characterRect = character->AddComponent<engine::RectTransform>();
    characterRect->anchoredPosition = {0, -420};
    characterRect->sizeDelta = {240, 240};
    character->AddComponent<engine::Image>()->SetSprite(
        engine::Sprites::FindOrPlaceholder("play_clear_character"));
    character->SetActive(false);

    engine::Text* tap = Label("TapToSkipLabel", &playPage->transform(), {0, -500}, 44, "Tap to skip");
    tap->gameObject().SetActive(false);

    auto words = engine::GameObject::Create("WordRoot", &playPage->transform());
    words->AddComponent<engine::RectTransform>()->Stretch();

    auto* play = playPage->AddComponent<PlaySceneHandler>();
    play->gm = engine::Ref<GameManager>(board.gm);
    play->overlay = engine::Ref<PlayOverlayHandler>(board.overlay);
    play->bg = engine::Ref<engine::Image>(bg);
    play->clearCharacter = engine::Ref<engine::GameObject>(character.get());
    play->tapToSkip = engine::Ref<engine::GameObject>(&tap->gameObject());
    play->rtTapToSkip =
        engine::Ref<engine::RectTransform>(tap->gameObject().GetComponent<engine::RectTransform>());
    play->rtCanvas = engine::Ref<engine::RectTransform>(pageRect);
    play->wordTextRoot = engine::Ref<engine::GameObject>(words.get());
    board.gm->playScenehandler = engine::Ref<PlaySceneHandler>(play);
    TutorialView::Create(*board.gm, playPage.get());
    return play;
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
    // The ad manager before the director: its configuration compares the app version with the one
    // the profile records at the director's start, and the director's start runs it.
    engine::GameObject::Create("AdManager")->AddComponent<AdManager>();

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
    // The camera's place over the board is the one the play page centres the used cells from.
    PlayScene::FrameBoard(*camera, *board.gm);
    ClearAnimationHandler::CreateParent();

    // Pages: each a hidden child of the page parent, registered as the parent wakes. The page
    // canvas sits in the board's world space (layer "UI", above the board) so the play page's
    // background can sort behind the board.
    engine::GameObject* pageCanvas = CanvasObject("PageCanvas", nullptr, 0);
    pageCanvas->GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceCamera;
    auto pages = engine::GameObject::Create("Pages", &pageCanvas->transform());
    pages->SetActive(false);
    pages->AddComponent<engine::RectTransform>()->Stretch();

    // The lobby: the map page, wired to its overlay once the overlay parent exists.
    LevelSceneHandler* lobby = LevelMapView::BuildLevelPage(pages->transform(), nullptr);
    PlaySceneHandler* play = BuildPlayPage(pages.get(), board);
    // The level editor: the play page's edit call and --editor N open it.
    LevelEditorSceneHandler::Build(pages->transform());
    pages->AddComponent<PageParent>();
    pages->SetActive(true);

    engine::GameObject* overlayCanvas = CanvasObject("OverlayCanvas", nullptr, 10);
    auto overlays = engine::GameObject::Create("Overlays", &overlayCanvas->transform());
    overlays->SetActive(false);
    overlays->AddComponent<engine::RectTransform>()->Stretch();
    // The HUD of the play page, in place of the board's bare goal list.
    if (PlayOverlayHandler* hud = PlayOverlayView::Create(*board.gm, board.items, &overlays->transform()))
        play->overlay = engine::Ref<PlayOverlayHandler>(hud);
    if (LevelOverlayHandler* bar = LevelMapView::BuildLevelOverlay(overlays->transform()))
        lobby->levelOverlay = engine::Ref<LevelOverlayHandler>(bar);
    overlays->AddComponent<OverlayParent>();
    overlays->SetActive(true);

    engine::GameObject* popupCanvas = CanvasObject("PopupCanvas", nullptr, 20);
    auto popups = engine::GameObject::Create("Popups", &popupCanvas->transform());
    popups->SetActive(false);
    popups->AddComponent<engine::RectTransform>()->Stretch();
    GamePopups::BuildAll(popups->transform());
    LevelEditorSceneHandler::BuildPopups(popups->transform());
    popups->AddComponent<PopupParent>();
    popups->SetActive(true);

    // A level played from the command line: its driver joins the scene.
    PlayScene::AttachDriver();
    // The lobby loop played by itself, when asked for.
    LobbyAutoplay::Attach();
}
