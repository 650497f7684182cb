#include "screens/popups/StartPopup.h"

#include "engine/core/GameObject.h"
#include "leveldata/Records.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/TaskManager.h"
#include "screenfw/PopupManager.h"
#include "screens/play/MissionItemBase.h"
#include "screens/popups/PopupLevels.h"

using OrvModule::LSSound::LSSoundHelper;

void StartPopup::OnWillEnter(const engine::Value&) {
    const std::vector<Data::MissionData> goals = PopupLevels::CurrentMissions();
    for (size_t i = 0; i < missionItems.size(); ++i) {
        MissionItemBase* item = missionItems[i].get_if();
        if (!item) continue;
        item->gameObject().SetActive(i < goals.size());
        if (i < goals.size()) item->SetInfo(goals[i]);
    }
    LSSoundHelper::Play("level_start");
}

void StartPopup::OnDidEnter(const engine::Value&) {
    // On the task runner, so the close still comes if this object is switched off meanwhile.
    TaskManager::StartRoutine(CoClose(SHOW_TIME));
}

void StartPopup::ClosePopup() {
    TaskManager::StartRoutine(CoClose(0));
}

engine::Routine StartPopup::CoClose(float delay) {
    engine::Ref<PopupHandler> self(this);
    if (delay > 0) co_await engine::WaitSeconds(delay);
    // The level starts in this popup's close callback: a close ignored during another change, or
    // one that takes another popup off the top, would keep it from starting.
    while (self && self->IsActive()) {
        if (PopupManager::CurrentPopup() == self.get_if() && !PopupManager::IsChanging()) {
            PopupManager::Close();
            co_return;
        }
        co_await engine::NextFrame();
    }
}
