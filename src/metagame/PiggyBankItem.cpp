#include "metagame/PiggyBankItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "metagame/PiggyBankManager.h"
#include "platform/StandIn.h"
#include "platform/TaskManager.h"

void PiggyBankItem::SetActive(bool active) {
    StandIn::Call("PiggyBankItem::SetActive", {active});
    gameObject().SetActive(active);
}

void PiggyBankItem::SetStatus() {
    StandIn::Call("PiggyBankItem::SetStatus", {PiggyBankManager::TotalCount()});
    if (engine::Text* t = label.get_if()) t->text = std::to_string(PiggyBankManager::TotalCount()) + "/900";
}

void PiggyBankItem::GainAnimation(engine::Vector3 startPos, std::function<void()> callback) {
    StandIn::Call("PiggyBankItem::GainAnimation", {startPos.x, startPos.y});
    TaskManager::DoNextFrame([callback = std::move(callback)] {
        if (callback) callback();
    });
}
