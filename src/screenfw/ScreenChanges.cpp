/*
 * Joins the running flags of the page and popup managers into one test, and holds the lock pair
 * and the guarded wait that a change goes through.
 */
#include "screenfw/ScreenChanges.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "modules/utility/ScreenLock.h"
#include "screenfw/EscapeButtonHandler.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"

namespace ScreenChanges {

bool AnyRunning() {
    return PageManager::IsChanging() || PopupManager::IsChanging();
}

void InstallScriptCheck() {
    engine::InputScript::SetBusyCheck(&AnyRunning);
}

void RaiseLocks() {
    // A count, not a flag: two popups closing side by side take it from 0 to 2, and it is back at
    // 0 only when both have ended.
    if (auto* escape = EscapeButtonHandler::Instance()) ++escape->lockCount;
    OrvModule::Utility::ScreenLock::Lock();
}

void LowerLocks() {
    if (auto* escape = EscapeButtonHandler::Instance()) --escape->lockCount;
    OrvModule::Utility::ScreenLock::Unlock();
}

engine::Routine Await(engine::Routine routine, const char* where) {
    try {
        co_await std::move(routine);
    } catch (...) {
        engine::LogException(where, std::current_exception());
    }
}

}  // namespace ScreenChanges
