#include "screens/ClearAnimationHandler.h"

#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/TaskManager.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"

using OrvModule::LSSound::LSSoundHelper;

void ClearAnimationHandler::OnWillEnter(const engine::Value&) {
    if (LSSoundHelper::IsPlaying("bgm_play")) LSSoundHelper::StopBGM(0, true, 0.5f);
}

void ClearAnimationHandler::OnDidEnter(const engine::Value&) {
    // On the task runner: the close must happen even if this object is switched off meanwhile.
    TaskManager::StartRoutine(CoCloseSelf());
}

engine::Routine ClearAnimationHandler::CoCloseSelf() {
    engine::Ref<PopupHandler> self(this);
    co_await engine::WaitSeconds(SHOW_TIME);
    // A close is ignored during another popup change and would take whatever popup is on top, and
    // the level's bonus time waits for this one: close it once it is on top and nothing changes.
    while (self && self->IsActive() && PopupManager::CurrentPopup()) {
        if (PopupManager::CurrentPopup() == self.get_if() && !PopupManager::IsChanging()) {
            PopupManager::Close();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void ClearAnimationHandler::BuildView(engine::GameObject& popup) {
    // A canvas of its own: the banner may open in a scene that has no popup canvas.
    popup.AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = popup.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 30;
    popup.AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};
    auto* handler = popup.AddComponent<ClearAnimationHandler>();

    auto banner = engine::GameObject::Create("Banner", &popup);
    auto* rect = banner->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {700, 200};
    auto* image = banner->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::FindOrPlaceholder("clear_banner"));
    image->type = engine::Image::Type::Sliced;
    image->raycastTarget = false;
    auto label = engine::GameObject::Create("Label", banner.get());
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->text = "LEVEL CLEAR!";
    text->fontSize = 80;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->SetColor(engine::Color::white);
    auto* animator = popup.AddComponent<engine::Animator>();
    animator->SetController("ClearBanner");
    handler->animator = engine::Ref<engine::Animator>(animator);
}

engine::Ref<engine::GameObject> ClearAnimationHandler::CreateParent(engine::GameObject* parent) {
    auto root = engine::GameObject::Create("Popups", parent);
    root->SetActive(false);
    BuildView(*engine::GameObject::Create(NAME, root.get()));
    root->AddComponent<PopupParent>();
    root->SetActive(true);
    return root;
}
