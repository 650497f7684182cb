#include "screenfw/ScreenChanges.h"

#include "engine/input/InputScript.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"

namespace ScreenChanges {

bool AnyRunning() {
    return PageManager::IsChanging() || PopupManager::IsChanging();
}

void InstallScriptCheck() {
    engine::InputScript::SetBusyCheck(&AnyRunning);
}

}  // namespace ScreenChanges
