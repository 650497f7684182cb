#include "screens/ClearAnimationHandler.h"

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

engine::Ref<engine::GameObject> ClearAnimationHandler::CreateParent(engine::GameObject* parent) {
    auto root = engine::GameObject::Create("Popups", parent);
    root->SetActive(false);
    engine::GameObject::Create(NAME, root.get())->AddComponent<ClearAnimationHandler>();
    root->AddComponent<PopupParent>();
    root->SetActive(true);
    return root;
}
