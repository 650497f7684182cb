/*
 * Types the title out once the popup has entered, and lets the back key close it just as Continue
 * does.
 */
#include "screens/popups/EpisodeClearPopupHandler.h"

#include "screenfw/PopupManager.h"
#include "screens/uikit/TextTypingEffect.h"

void EpisodeClearPopupHandler::OnDidEnter(const engine::Value&) {
    if (TextTypingEffect* t = title.get_if()) t->ShowTextAnimation(kTitle);
}

void EpisodeClearPopupHandler::OnClickContinue() {
    PopupManager::Close();
}

void EpisodeClearPopupHandler::OnEscape() {
    OnClickContinue();
}
