/*
 * Builds the objects of a play scene in two steps. CreateRuleObjects has to run first, since
 * CreateManager dereferences both manager pointers. The struct holds plain pointers, so it does
 * not keep the objects alive.
 */
#include "board/BoardScene.h"

#include "board/GameManager.h"
#include "board/RuleObjectSettings.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/DashBound.h"

BoardScene BoardScene::CreateRuleObjects() {
    BoardScene scene;
    scene.pieceManager = engine::GameObject::Create("PieceManager").get();
    scene.panelManager = engine::GameObject::Create("PanelManager").get();
    RuleObjectSettings::LoadPieces(*scene.pieceManager);
    RuleObjectSettings::LoadPanels(*scene.panelManager);
    return scene;
}

void BoardScene::CreateManager() {
    // Inactive while it is wired, so it wakes with its references set.
    auto object = engine::GameObject::Create("GameManager");
    object->SetActive(false);
    gm = object->AddComponent<GameManager>();
    gm->pieceManager = pieceManager->ref();
    gm->panelManager = panelManager->ref();
    // A child of the inactive manager object, so the outline does not wake before the manager is
    // switched on at the end.
    bound = engine::GameObject::Create("Bound", object.get())->AddComponent<DashBound>();
    gm->bound = engine::Ref<DashBound>(bound);
    auto overlayObject = engine::GameObject::Create("PlayOverlay");
    overlayObject->SetActive(false);  // the overlay wakes with its booster bar set
    overlay = overlayObject->AddComponent<PlayOverlayHandler>();
    items = overlayObject->AddComponent<ItemHandler>();
    overlay->itemHandler = engine::Ref<ItemHandler>(items);
    overlayObject->SetActive(true);
    gm->playOverlayHandler = engine::Ref<PlayOverlayHandler>(overlay);
    // Last step: the overlay has woken by now and every reference of the manager is set.
    object->SetActive(true);
}
