/*
 * Shows one of two panels, chosen by the parameter, over the same star count and progress bar. It
 * only displays the chest's state: no method here changes the count or grants anything, the claim
 * button included.
 */
#include "screens/popups/StarChestPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/StarChestHandler.h"
#include "screenfw/PopupManager.h"

void StarChestPopupHandler::OnWillEnter(const engine::Value& param) {
    // A missing parameter is read as INCOMPLETE; a number that is neither type hides both panels.
    const int type = param.AsInt().value_or(static_cast<int>(TYPE::INCOMPLETE));
    if (auto* o = incomplete.get_if()) o->SetActive(type == static_cast<int>(TYPE::INCOMPLETE));
    if (auto* o = complete.get_if()) o->SetActive(type == static_cast<int>(TYPE::COMPLETE));
    // Read once, so the texts and the bar show the same count.
    const int count = StarChestHandler::GetCurrentCount();
    for (auto& ref : textCount)
        if (engine::Text* t = ref.get_if()) t->text = StarChestHandler::CountText(count);
    if (engine::Image* bar = progress.get_if()) bar->fillAmount = StarChestHandler::Fill(count);
}

void StarChestPopupHandler::OnEscape() {
    PopupManager::Close();
}

void StarChestPopupHandler::OnClickClaim() {
    PopupManager::Close();
}

void StarChestPopupHandler::OnClickOK() {
    PopupManager::Close();
}

void StarChestPopupHandler::OnClickClose() {
    PopupManager::Close();
}
