#include "screens/popups/ExitPopupHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "screenfw/PopupManager.h"

void ExitPopupHandler::OnClickExit() {
    // The run ends after this frame; the way out sends the quit event, which saves the preferences.
    engine::Log::Info("ExitPopup: the player quits the game");
    engine::Engine::Get().RequestQuit();
}

void ExitPopupHandler::OnClickClose() {
    PopupManager::Close();
}

void ExitPopupHandler::OnEscape() {
    OnClickClose();
}
