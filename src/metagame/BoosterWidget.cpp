#include "metagame/BoosterWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "platform/StandIn.h"
#include "screenfw/PopupManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

}  // namespace

void BoosterWidget::Init() {
    auto root = Root::Data();
    locked = !(root && root->gameData && root->gameData->record().boosterUnlocked);
    isOn = false;
    StandIn::Call("BoosterWidget::Init", {static_cast<int>(type), !locked});
    Refresh();
}

void BoosterWidget::OnClick() {
    if (locked) return;
    if (ItemManager::ItemCount(type) <= 0) {
        // 0: the pre-level booster face of the refill popup.
        PopupManager::Show("AddBoosterPopup", engine::Value::Array{0, static_cast<int>(type)},
                           [self = engine::Ref<BoosterWidget>(this)](const engine::Value&) {
                               if (BoosterWidget* w = self.get_if()) w->Refresh();
                           });
        return;
    }
    isOn = !isOn;
    Refresh();
}

void BoosterWidget::Refresh() {
    const int count = ItemManager::ItemCount(type);
    if (count <= 0) isOn = false;
    Show(lockForm, locked);
    Show(countForm, !locked);
    Show(selectForm, !locked && isOn);
    if (engine::Text* t = textCount.get_if()) t->text = count > 0 ? std::to_string(count) : "+";
}
